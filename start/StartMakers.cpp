/*
 * Holds the one set of makers as a function-local static, built on the first call, so that
 * registering during static initialisation already finds it.
 */
#include "start/StartMakers.h"

StartMakers& GetStartMakers() {
  static StartMakers makers;
  return makers;
}

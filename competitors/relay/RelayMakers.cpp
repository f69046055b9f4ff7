/*
 * Shares one set of hooks program-wide, built on first call.
 */
#include "competitors/relay/RelayMakers.h"

RelayMakers& GetRelayMakers() {
  static RelayMakers makers;
  return makers;
}

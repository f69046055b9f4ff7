// The host program: what an organiser runs. It is not part of the library.
#include <cstdio>

int main() {
  std::puts("nivalo host");
  return 0;
}

// Preloaded into the game executable when a test runs it: graphics drivers stay loaded until the
// leak check at exit, so that what they hold is not reported as leaks of an unknown library (the
// test processes themselves do the same in TestSupport).
extern "C" int dlclose(void *) {
  return 0;
}

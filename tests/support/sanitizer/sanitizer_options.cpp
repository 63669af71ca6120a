// The software drawing library loads its driver with thread-local storage of its own, and the leak checker's
// walk over the main thread's dynamic thread-local blocks can then read a block that is gone. Pointers held only
// in thread-local storage are not needed to find this program's leaks; without that walk, the loader's own table
// of loaded libraries looks lost, which the suppressions file says.
extern "C" const char* __lsan_default_options() { return "use_tls=0:suppressions=" KV_LSAN_SUPPRESSIONS; }

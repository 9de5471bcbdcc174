// Sanitizer builds only: libraries are never unloaded, so that the leak report at exit can name them.
//
// The window's GL driver (loaded by GLFW through libGL and Mesa) and the sound backends (loaded by
// OpenAL) are opened with dlopen and closed again before the process ends. Whatever they leaked is then
// reported from "<unknown module>", which no suppression can name, so one line in
// tools/ci/lsan.supp would have to hide every leak or none. With dlclose a no-op here (the executable's
// definition comes first in symbol lookup, for every library) their frames keep their module names, and
// the suppression file lists exactly those driver modules, nothing of ours. Release builds keep the
// system's dlclose.
#if defined(__SANITIZE_ADDRESS__)
#define MORVATH_KEEP_LIBRARIES_LOADED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVATH_KEEP_LIBRARIES_LOADED 1
#endif
#endif

#ifdef MORVATH_KEEP_LIBRARIES_LOADED
extern "C" int dlclose(void*) { return 0; }
#endif

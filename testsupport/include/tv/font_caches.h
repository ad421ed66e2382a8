// Drawing text fills cairo's and fontconfig's process-wide font caches. A
// test program empties them before it ends, so that the leak checker sees
// only what the code under test keeps.
#ifndef TV_FONT_CACHES_H
#define TV_FONT_CACHES_H

namespace tv::test {

// Empties cairo's static data and fontconfig's caches; no cairo object may
// be alive.
void ReleaseFontCaches();

}  // namespace tv::test

#endif

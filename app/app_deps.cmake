# The map command draws into a cairo image surface and writes it as PNG; it
# empties cairo's and fontconfig's font caches before the program ends.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TAVREL_CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
target_link_libraries(tavrel PRIVATE PkgConfig::TAVREL_CAIRO)

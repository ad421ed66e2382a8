# Installs the build tree BUILD_DIR into a fresh temporary prefix, then builds
# the C host of CONSUMER_DIR against it with pkg-config and with
# find_package(tavrel), and runs both programs. The include folder that
# pkg-config names must be the temporary prefix's, not any other install.
# Inputs: BUILD_DIR, CONSUMER_DIR, LIBDIR, INCLUDEDIR (relative to the prefix),
# GENERATOR, C_COMPILER, C_FLAGS, LINKER_FLAGS (those of the build, so that a
# sanitizer build links its runtime into the host too).

# The libraries the host uses, by their pkg-config and target names.
set(libraries geoshift panframe pixload soarscope terrameter tilecanvas trackvault)

function(fail text)
  message(FATAL_ERROR "${text}\nthe temporary tree is kept in ${work}")
endfunction()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("${what} failed (${rc}):\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 10 tag)
set(work ${tmp}/tavrel-install-${tag})
set(prefix ${work}/prefix)
file(MAKE_DIRECTORY ${work})

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# pkg-config sees only the temporary prefix's files.
set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
run("pkg-config includedir" pkg-config --variable=includedir trackvault)
string(STRIP "${run_output}" includedir)
file(REAL_PATH "${includedir}" includedir)
file(REAL_PATH "${prefix}/${INCLUDEDIR}" expected)
if(NOT includedir STREQUAL expected)
  fail("pkg-config names ${includedir} as the include folder, not ${expected}")
endif()

separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
separate_arguments(linker_flags UNIX_COMMAND "${LINKER_FLAGS}")
set(ENV{LD_LIBRARY_PATH} ${prefix}/${LIBDIR})

run("pkg-config flags" pkg-config --cflags --libs ${libraries})
separate_arguments(pc_flags UNIX_COMMAND "${run_output}")
run("build with pkg-config" ${C_COMPILER} ${c_flags} ${CONSUMER_DIR}/consumer.c -o
    ${work}/consumer_pc ${pc_flags} -lm ${linker_flags})
run("consumer built with pkg-config" ${work}/consumer_pc)
message(STATUS "pkg-config: ${run_output}")

run("configure with find_package" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${work}/consumer_build
    -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${C_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
file(STRINGS ${work}/consumer_build/CMakeCache.txt found REGEX "^tavrel_DIR:")
file(REAL_PATH "${prefix}/${LIBDIR}/cmake/tavrel" expected)
if(NOT found STREQUAL "tavrel_DIR:PATH=${expected}")
  fail("find_package(tavrel) found ${found}, not ${expected}")
endif()
run("build with find_package" ${CMAKE_COMMAND} --build ${work}/consumer_build)
run("consumer built with find_package" ${work}/consumer_build/consumer)
message(STATUS "find_package: ${run_output}")

file(REMOVE_RECURSE ${work})

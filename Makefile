# Quillmate: build, test and run. Every target does its own set-up.
#   make build   everything into $(BUILD)/bin
#   make test    build, then the host checks, then all tests under Wine: the
#                window tests on private desktops (Xvfb display + Wine prefix)
#                at once, the others beside them
#   make check-host  the window-free cores built for this machine under the
#                sanitizers: their table tests and a bounded fuzz run (host/)
#   make run     build, then start the editor
#   make run-ribbon  build, then start the toolkit's ribbon program (RibbonDemo.exe)
# Variables: BUILD=<dir>  COMPONENTS="framework app ..."  TESTS=<ctest regex>  JOBS=<n>
#            TEST_SHARDS=<n> (private desktops for the window tests, default one per core)
#            FUZZ_SECONDS=<n> (each fuzz target's run, default 6)
#            PCH=0 (no precompiled headers: the compiler cache then serves a
#            fresh build folder the files it holds from other folders)
BUILD      ?= build
COMPONENTS ?=
TESTS      ?=
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 6
PCH        ?= 1

ABS_BUILD := $(abspath $(BUILD))
# Compiler-cache hits across clones and worktrees of this tree: paths are
# hashed relative to the clone, not as absolute paths.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# The test programs' precompiled headers (CMakeLists.txt): the compiler cache
# takes files built with one only when told that no file's meaning depends on
# the time of day or on a macro the header defines (none here does).
export CCACHE_SLOPPINESS := pch_defines,time_macros
SCRIPTS   := $(CURDIR)/scripts

.PHONY: all build test check-host run run-ribbon setup deps configure bench clean
all: build

setup:
	@bash $(SCRIPTS)/setup-host.sh

deps: setup
	@if [ -x third_party/build.sh ]; then JOBS=$(JOBS) bash third_party/build.sh $(ABS_BUILD)/deps; fi

configure: deps
	@mkdir -p $(ABS_BUILD) && cmake -S . -B $(ABS_BUILD) -G Ninja -Wno-dev \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-mingw64.cmake \
	  -DQM_COMPONENTS="$(COMPONENTS)" -DQM_PRECOMPILED_HEADERS=$(if $(filter 0,$(PCH)),OFF,ON) \
	  >$(ABS_BUILD)/configure.log 2>&1 \
	  || { cat $(ABS_BUILD)/configure.log; exit 1; }

build: configure
	@cmake --build $(ABS_BUILD) -j $(JOBS)

# The host build: clang with AddressSanitizer and UndefinedBehaviorSanitizer
# (host/CMakeLists.txt), in its own folder beside the Windows build.
check-host: setup
	@mkdir -p $(ABS_BUILD)/host && cmake -S host -B $(ABS_BUILD)/host -G Ninja -Wno-dev \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DFUZZ_SECONDS=$(FUZZ_SECONDS) \
	  >$(ABS_BUILD)/host/configure.log 2>&1 || { cat $(ABS_BUILD)/host/configure.log; exit 1; }
	@cmake --build $(ABS_BUILD)/host -j $(JOBS)
	@ctest --test-dir $(ABS_BUILD)/host --output-on-failure -j $(JOBS) $(if $(TESTS),-R '$(TESTS)')

test: build check-host
	@bash $(SCRIPTS)/run-tests.sh $(ABS_BUILD) $(JOBS) '$(TESTS)'

run: build
	@bash $(SCRIPTS)/run.sh $(ABS_BUILD)

run-ribbon: build
	@bash $(SCRIPTS)/run.sh $(ABS_BUILD) RibbonDemo.exe 'Ribbon Demo'

bench: build
	@bash bench/run $(ABS_BUILD)

clean:
	rm -rf $(ABS_BUILD)

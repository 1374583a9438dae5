# The user-facing commands. Each installs what is missing, then builds what it needs.
BUILD      := build
ASAN_BUILD := build-asan
CLANG_BUILD:= build-clang
FUZZ_BUILD := build-fuzz
BENCH_BUILD:= build-bench
DEB_BUILD  := build-deb
WORKDIR    := my-plants
JOBS       := $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 20
PREFIX     ?= /usr/local
PROGRAM_TARGETS := dovuza dovuza_resources dovuza_help orva_sample_tables
# Warnings stop the build only where asked for (CI does): a distribution's compiler and flags
# may warn where ours do not.
ORVA_WERROR ?= OFF
CMAKE_OPTIONS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVA_WERROR=$(ORVA_WERROR)

.PHONY: all deps run-deps configure run-configure build program run install uninstall test asan clang-configure \
        clang format format-check tidy tidy-all bench fuzz crashtest deb clean

all: build

# Two package lists: what the program needs, and that plus what the tests need.
run-deps:
	@scripts/install-deps run

deps:
	@scripts/install-deps test

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_OPTIONS) -DBUILD_TESTING=ON >/dev/null

# The program alone: the test tree is not configured, so its packages are not needed.
run-configure: run-deps
	@cmake -S . -B $(BUILD) $(CMAKE_OPTIONS) -DBUILD_TESTING=OFF >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the program needs to run: itself, its resource and help files, the sample data.
program: run-configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM_TARGETS)

# The sample folder is copied once; the copy is the user's and is kept afterwards.
run: program
	@[ -d $(WORKDIR) ] || { mkdir -p $(WORKDIR) && cp -R $(BUILD)/sample/. $(WORKDIR)/; }
	@cd $(WORKDIR) && ../$(BUILD)/src/dovuza PLANTS

# dovuza in $(PREFIX)/bin, its files and the sample folder in $(PREFIX)/share/orva, the manual
# page in $(PREFIX)/share/man/man1; DESTDIR is put in front of every path.
install: program
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# Removes what `make install` put in place, as its list of installed files names them (without
# DESTDIR, which is put in front again), and the program's own folders under share/orva once
# they are empty.
uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || { echo "nothing installed from $(BUILD)"; exit 1; }
	@while read -r f || [ -n "$$f" ]; do rm -f "$(DESTDIR)$$f"; done < $(BUILD)/install_manifest.txt
	@grep '/share/orva/' $(BUILD)/install_manifest.txt | sed 's|/[^/]*$$||' | sort -ru | \
		while read -r d; do rmdir "$(DESTDIR)$$d" 2>/dev/null || true; done
	@rm -f $(BUILD)/install_manifest.txt

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# 300 trials of killing a workload of record edits at random moments, then one trial ending it before each file
# operation of a 30-operation run, what no commit made durable discarded each time (short forms run in `make test`).
crashtest: build
	@cmake --build $(BUILD) --target crashtest

asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVA_SANITIZE=ON -DORVA_WERROR=$(ORVA_WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -L 'unit|e2e'

# The same tree built by clang++ with warnings as errors, and its unit tests. It is built for
# its warnings, so without optimisation or debug information, which would only cost time.
clang-configure: deps
	@CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE= -DORVA_WERROR=ON >/dev/null

clang: clang-configure
	@cmake --build $(CLANG_BUILD) -j $(JOBS)
	@cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

# The C++ lines a change touches (scripts/changed-files): formatted, or checked without writing.
format: deps
	@scripts/format

format-check: deps
	@scripts/format --check

# clang-tidy over what a change touches, or over the whole tree; listed findings pass.
tidy: clang-configure
	@scripts/tidy -p $(CLANG_BUILD) -j $(JOBS)

tidy-all: clang-configure
	@scripts/tidy --all -p $(CLANG_BUILD) -j $(JOBS)

# BENCH_N=10000000 runs the end-to-end benchmark at 10^7 records (about 8 GB of disk).
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVA_BENCH=ON -DORVA_WERROR=$(ORVA_WERROR) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@scripts/run-benchmarks $(BENCH_BUILD)

fuzz: deps
	@CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVA_FUZZ=ON -DORVA_WERROR=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Debian package, built from a copy of the tree in $(DEB_BUILD) (dpkg-buildpackage puts
# the .deb beside the source folder), then its layout checked.
deb: deps
	@rm -rf $(DEB_BUILD) && mkdir -p $(DEB_BUILD)/orva
	@tar -c --exclude-vcs --exclude='./build*' --exclude=./$(WORKDIR) . | tar -x -C $(DEB_BUILD)/orva
	@cd $(DEB_BUILD)/orva && dpkg-buildpackage -us -uc -b -j$(JOBS) >../dpkg-buildpackage.log 2>&1 || \
		{ tail -n 30 ../dpkg-buildpackage.log; exit 1; }
	@tests/package/deb_layout_test.sh $(DEB_BUILD)/orva_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(DEB_BUILD)

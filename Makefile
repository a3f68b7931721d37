# Two commands for a fresh Debian 12 machine:
#   make run   installs what is missing, builds, starts the program
#   make test  installs what is missing, builds, runs every test
BUILD ?= build
WERROR ?= ON
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench clean

all: build

deps:
	./tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DTARNWICK_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The program keeps "default.cfg" and "workmap.cfg" in the folder it runs in: run/.
# exec: the signals make passes on (Ctrl+C, SIGTERM) reach the program itself, which
# then closes its window and saves "workmap.cfg".
run: build
	mkdir -p run
	cd run && exec ../$(BUILD)/app/tarnwick

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) build-asan build-fuzz

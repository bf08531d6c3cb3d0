# Two commands on a fresh Debian machine: `make run` builds and starts the game,
# `make test` builds with sanitizers and runs every test.

# Debian packages the build and the tests need, in one place (python3 runs the tests' fake lobby
# server).
PACKAGES := cmake g++ make pkg-config libsdl2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri \
            libegl-mesa0 libjpeg-dev libvorbis-dev libasio-dev libcurl4-openssl-dev \
            libboost-stacktrace-dev libgtest-dev libgmock-dev python3

JOBS ?= $(shell nproc)
# The edition `make run` builds: 4 is Zurizud alone, 18 the whole collection (`make run EDITION=18`).
# The test build makes both programs whatever the value.
EDITION ?= 4
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test deps release debug data clean bench bench-steps

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

release: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZZ_TESTS=OFF -DEditionGame=$(EDITION)
	cmake --build build/release -j$(JOBS)

debug: deps
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DZZ_SANITIZE=ON -DZZ_SHARED_LIBS=ON -DEditionGame=$(EDITION)
	cmake --build build/debug -j$(JOBS)

run: release
	cd build/release/program && ./Zurizud

# Builds and tests both editions: the debug build makes the program in the other edition too, and
# the tests run the collection's menus beside the Zurizud edition's.
test: debug
	cd build/debug && ctest --output-on-failure -j$(JOBS)

# The table's frame-time benchmark: the mid-game Zurizud table at 1280 x 720, scene kinds 0, 2, 4
# and 5 pass by pass with GL call counts and the fragments each pass shades, then the whole frame
# with every effect (kind 5 and the dialogs' reflection passes) at the factory and at the highest
# 3D detail, the plain table at 1920 x 1080, the plain table under a dialog with one element of every
# kind (its "gui" line: the full dialog frame at 1280 x 720), the time from a first start (Mesa's
# shader cache empty) and from a warm start (its cache filled) to the first menu frame, each with the
# main thread's and the other threads' processor time, the poker evaluator's evaluations and comparisons
# per second on one core, and the processor use and resident memory of the
# program over 10 s in the main menu and while each built game waits for the player's move (the
# games beyond Zurizud in the collection's program; a chip game once it asks seat 1 for a bet or a
# card decision). BENCH_FRAMES sets the number of frames per measure.
BENCH_FRAMES ?= 300
# The idle measures start each game this many times side by side, each from a folder of its own
# with a settings file of its own (one copy per settings folder may run), and the table gives the
# worst of them: a game that comes to rest only now and then shows there.
BENCH_IDLE_STARTS ?= 4
# The self-play lines of the benchmark: each built game's computer decisions and its matches (Mau-Mau
# under its internal name, crazyeights, as in the idle lines). A Schnapsen match searches every move
# to the end of the game, so those two take minutes: BENCH_SNP_MATCHES=100 shortens them.
BENCH_GAMES ?= zurizud rummy ginrummy schnapsen 66 war oldmaid gofish hearts crazyeights schwimmen \
               skat schafkopf doppelkopf jass poker blackjack 17und4
BENCH_MATCHES ?= 1000
BENCH_SNP_MATCHES ?= 1000
# The steps print their lines as they go; the end is one table of every figure (tools/benchtable.py).
BENCH_LOG ?= /tmp/zz-bench.log
bench: deps
	@( $(MAKE) --no-print-directory bench-steps || echo "bench: a step failed" ) 2>&1 | tee $(BENCH_LOG)
	@python3 tools/benchtable.py $(BENCH_LOG)
	@! grep -q '^bench: a step failed' $(BENCH_LOG)

bench-steps:
	@echo "bench load: $$(cut -d' ' -f1-3 /proc/loadavg)"
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZZ_TESTS=OFF -DEditionGame=4
	cmake --build build/release -j$(JOBS) --target tablebench Zurizud Zurizud_other_edition pokerbench
	@echo "poker evaluator on pre-drawn random seven-card hands (processor time of one core), load $$(cut -d' ' -f1-3 /proc/loadavg):"
	@build/release/tools/pokerbench
	cd build/release/program && for k in 0 2 4 5; do \
	  echo "bench scene: kind $$k"; \
	  SDL_VIDEODRIVER=offscreen ../tools/tablebench . /tmp/zz-bench.ppm --kind $$k --frames $(BENCH_FRAMES) --profile 1 || exit 1; \
	done
	@echo "bench scene: kind 5, detail 6"
	cd build/release/program && SDL_VIDEODRIVER=offscreen ../tools/tablebench . /tmp/zz-bench.ppm --kind 5 \
	  --frames $(BENCH_FRAMES) --profile 1 --detail 6
	@echo "bench scene: kind 0, 1920x1080"
	cd build/release/program && SDL_VIDEODRIVER=offscreen ../tools/tablebench . /tmp/zz-bench.ppm --kind 0 \
	  --frames $(BENCH_FRAMES) --profile 1 --size 1920x1080
	@echo "bench scene: kind 0, full dialog"
	cd build/release/program && SDL_VIDEODRIVER=offscreen ../tools/tablebench . /tmp/zz-bench.ppm --kind 0 \
	  --frames $(BENCH_FRAMES) --profile 1 --full-dialog 1
	@echo "first start (Mesa's shader cache empty), load $$(cut -d' ' -f1-3 /proc/loadavg):"
	@rm -rf /tmp/zz-bench-start && cp -r build/release/program /tmp/zz-bench-start && cd /tmp/zz-bench-start && \
	  for i in 1 2 3; do \
	    echo "bench start: first"; \
	    XDG_CACHE_HOME=/tmp/zz-bench-start/cache$$i MESA_SHADER_CACHE_DISABLE=true ZZ_START_TIMING=quit \
	    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./Zurizud || exit 1; \
	  done && \
	  echo "warm start (Mesa's shader cache filled by a start before), load $$(cut -d' ' -f1-3 /proc/loadavg):" && \
	  XDG_CACHE_HOME=/tmp/zz-bench-start/warm ZZ_START_TIMING=quit SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
	    ./Zurizud > /dev/null && \
	  for i in 1 2 3; do \
	    echo "bench start: warm"; \
	    XDG_CACHE_HOME=/tmp/zz-bench-start/warm ZZ_START_TIMING=quit \
	    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./Zurizud || exit 1; \
	  done
	@rm -rf /tmp/zz-bench-start
	@echo "idle processor use over 10 s and memory resident (effects on), $(BENCH_IDLE_STARTS) starts of each side by side, load $$(cut -d' ' -f1-3 /proc/loadavg):"
	@rm -rf /tmp/zz-bench-idle && mkdir -p /tmp/zz-bench-idle && \
	  for i in $$(seq 1 $(BENCH_IDLE_STARTS)); do \
	    cp -r build/release/program /tmp/zz-bench-idle/menu$$i && \
	    cp -r build/release/program-edition18 /tmp/zz-bench-idle/collection$$i || exit 1; \
	    mkdir -p /tmp/zz-bench-idle/settings$$i; \
	    cp "$${ZURIZUD_SETTINGS:-$${XDG_CONFIG_HOME:-$$HOME/.config}/zurizud/settings.txt}" \
	      /tmp/zz-bench-idle/settings$$i/settings.txt 2>/dev/null || true; \
	  done && cd /tmp/zz-bench-idle && \
	  for g in "" canasta rummy ginrummy schnapsen 66 war oldmaid gofish hearts crazyeights schwimmen skat schafkopf \
	           doppelkopf jass poker blackjack 17und4; do \
	    case "$$g" in ""|canasta) program=menu;; *) program=collection;; esac; \
	    for i in $$(seq 1 $(BENCH_IDLE_STARTS)); do \
	      ( cd $$program$$i && ZURIZUD_SETTINGS=/tmp/zz-bench-idle/settings$$i/settings.txt ZZ_IDLE_CPU=10 \
	        ZZ_IDLE_GAME=$$g SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 ./Zurizud > ../out$$i 2>&1; \
	        grep -q "^idle " ../out$$i || echo "idle $$g: no rest within 120 s, or no measure taken" >> ../out$$i ) & \
	    done; \
	    wait; \
	    for i in $$(seq 1 $(BENCH_IDLE_STARTS)); do cat out$$i; done; \
	  done
	@rm -rf /tmp/zz-bench-idle
	cmake --build build/release -j$(JOBS) --target selfplay
	@echo "computer decisions over 20 self-play matches at the strongest level with the worker (processor ms: median, worst, longest main-thread call), load $$(cut -d' ' -f1-3 /proc/loadavg):"
	@cd build/release && for g in $(BENCH_GAMES); do \
	  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy tools/selfplay --game $$g --matches 20 --players computer --level 3 \
	    --worker --decision-times | grep '^decide ' || exit 1; \
	done
	@echo "self-play of computer-only matches on seed 1 (wall s, digest; Schnapsen and 66: $(BENCH_SNP_MATCHES) matches), load $$(cut -d' ' -f1-3 /proc/loadavg):"
	@cd build/release && for g in $(BENCH_GAMES); do \
	  n=$(BENCH_MATCHES); case $$g in schnapsen|66) n=$(BENCH_SNP_MATCHES);; esac; \
	  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy tools/selfplay --game $$g --matches $$n --players computer --seed 1 \
	    --bench | grep '^selfplay [a-z0-9]* [0-9]' | sed "s/)$$/, $$n matches)/" || exit 1; \
	done
	@echo "bench load end: $$(cut -d' ' -f1-3 /proc/loadavg)"

# Makes the generated files under data/ again (needs the generators' packages, which the
# build itself does not).
DATA_PACKAGES := python3-pil fonts-dejavu-core fonts-dejavu-extra espeak-ng

data:
	@missing=""; for p in $(DATA_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
	/usr/bin/python3 tools/gen_quellux.py
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZZ_TESTS=OFF
	cmake --build build/release -j$(JOBS) --target gen_pfp
	build/release/tools/gen_pfp data/pfp.txt --threads $(JOBS)
	cmake --build build/release -j$(JOBS) --target gen_brain
	build/release/tools/gen_brain data/brain.txt
	/usr/bin/python3 tools/gen_cards.py
	/usr/bin/python3 tools/gen_bilder.py
	/usr/bin/python3 tools/gen_chips.py
	/usr/bin/python3 tools/gen_effects.py
	/usr/bin/python3 tools/gen_voices.py
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DZZ_SANITIZE=ON
	cmake --build build/debug -j$(JOBS) --target gen_presets gen_shellpresets gen_music
	build/debug/tools/gen_presets data
	build/debug/tools/gen_shellpresets .
	mkdir -p data/music
	build/debug/tools/gen_music data/music
	/usr/bin/python3 tools/helptexts/write.py
	/usr/bin/python3 tools/lessons/write.py
	cmake --build build/debug -j$(JOBS) --target tutsnap
	rm -f data/help/tut*.* data/help/tut*._*
	SDL_AUDIODRIVER=dummy build/debug/tools/tutsnap data data/help

clean:
	rm -rf build

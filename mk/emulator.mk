# The emulated board, and the goals that boot an image on it.

EMULATOR_OBJECTS := $(call objects,host,emulator/board.cpp emulator/files.cpp)
EMULATOR_LIBS := -lunicorn
BOARD_PROGRAM := $(OBJ)/host/kelvarn-board
BENCH := $(OBJ)/bench
MADE += $(BOARD_PROGRAM) $(BENCH)/loader.elf $(BENCH)/loader.bin $(call work_files,$(BENCH))

$(OBJ)/host/%.o: %.cpp $(BUILD_RULES)
	$(call step,HOSTCXX)
	$(Q)$(CXX) $(COMMON_CPPFLAGS) $(COMMON_CXXFLAGS) -O2 $(DEPFLAGS) -c -o $@ $<

$(BOARD_PROGRAM): $(call objects,host,emulator/main.cpp) $(EMULATOR_OBJECTS)
	$(call step,HOSTLD)
	$(Q)$(CXX) -o $@ $^ $(EMULATOR_LIBS)

# Any kernel but the demo needs a whole SoC, and is stopped at its first instruction.
.PHONY: run bench
run: image $(BOARD_PROGRAM)
	$(Q)$(BOARD_PROGRAM) --ram-mib="$$RAM_MIB" $(if $(USE_DEMO),--run-kernel) $(O)/loader.elf

# In a folder of its own, so that an image of libc never takes the place of one to be flashed.
bench: $(IMAGE_INPUTS) $(BOARD_PROGRAM)
	$(Q)$(if $(USE_DEMO),KERNEL=$$(realpath "$$($(CROSS_COMPILE)gcc -print-file-name=libc.so.6)")) \
	    boot/make-image.sh $(BENCH) $(BENCH) $(IMAGE_INPUTS)
	$(Q)$(BOARD_PROGRAM) --ram-mib="$$RAM_MIB" --bench=$(BENCH)/symbols.txt $(BENCH)/loader.elf

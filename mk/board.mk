# Compiling for the board.

# No FPU, no position-independent code, no global pointer.
BOARD_ARCH := -EB -march=mips32 -mabi=32 -msoft-float -mno-abicalls -fno-pic -G0

# Only the compiler's own headers, and a section for each function and variable, for the link to
# drop or place. No library is linked, so a call that the compiler slips in fails the link.
BOARD_CPPFLAGS := $(COMMON_CPPFLAGS) -ffreestanding -nostdinc -iwithprefix include
BOARD_FLAGS := $(BOARD_ARCH) $(BOARD_CPPFLAGS) -ffunction-sections -fdata-sections \
    -fno-asynchronous-unwind-tables -fno-stack-protector -Wa,--fatal-warnings,-no-pad-sections

# Our own code takes no time worth speaking of, so it is built for size, and without lookup tables,
# so that the read-only data are the messages alone.
BOARD_CXXFLAGS := $(COMMON_CXXFLAGS) -fno-exceptions -fno-rtti -Os -mno-check-zero-division \
    -fno-jump-tables -fno-tree-switch-conversion

# Decoding is nearly all of the boot time. What each flag bought, by `make bench`:
#
#                             instructions per kernel byte    loader bytes
#     -Os                     80.2                             9,800
#     -O2                     82.1                            10,408
#     + -fno-schedule-insns   76.8                            10,296
#     + -frename-registers    76.3                            10,176
#     + -fno-tree-ch          76.3                            10,084
#
# -mtune=24kc saves 0.4 more, but only by way of the deprecated branch-likely instructions, whose
# cost on a real core a count does not show. Release 2 of the instruction set saves nothing.
DECODER_FLAGS := -O2 -fno-schedule-insns -frename-registers -fno-tree-ch

CONSOLE_SOURCES := $(wildcard console/*.cpp)
LOADER_SOURCES := $(wildcard loader/*.cpp platform/*.cpp) $(CONSOLE_SOURCES)

$(OBJ)/board/%.o: %.cpp $(BUILD_RULES)
	$(call step,CXX)
	$(Q)$(CROSS_COMPILE)g++ $(BOARD_FLAGS) $(BOARD_CXXFLAGS) $(DEPFLAGS) -c -o $@ $<

$(OBJ)/board/%.o: %.S $(BUILD_RULES)
	$(call step,AS)
	$(Q)$(CROSS_COMPILE)gcc $(BOARD_FLAGS) $(WARNINGS) $(DEPFLAGS) -c -o $@ $<

$(OBJ)/board/LzmaDec.o: $(LZMA_SDK)/LzmaDec.c $(BUILD_RULES)
	$(call step,CC)
	$(Q)$(CROSS_COMPILE)gcc $(BOARD_FLAGS) $(WARNINGS) $(DECODER_FLAGS) -Iloader/freestanding \
	    $(DEPFLAGS) -c -o $@ $<

# Only what loader/decode.cpp calls. The rest is dropped here and not in the loader's link, where
# that would also hide a stray section of our own.
DECODER := $(OBJ)/board/decoder.o
MADE += $(DECODER)
$(DECODER): $(call objects,board,LzmaDec.c)
	$(call step,LD)
	$(Q)$(CROSS_COMPILE)ld -r --gc-sections -u LzmaDec_Init -u LzmaDec_DecodeToDic -o $@ $<

$(OBJ)/board/%.lds: %.ld platform/memory_map.h $(BUILD_RULES)
	$(call step,CPP)
	$(Q)$(CROSS_COMPILE)gcc -E -P -undef -x c $(BOARD_CPPFLAGS) -o $@ $<

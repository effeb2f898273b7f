# The Kelvarn kernel loader. `make help` lists the goals and the settings.

MAKEFLAGS += --no-builtin-rules --no-print-directory
.DELETE_ON_ERROR:
.DEFAULT_GOAL := image

include mk/common.mk
include mk/board.mk
include mk/image.mk
include mk/emulator.mk
include mk/test.mk
include mk/lint.mk

define HELP
make [image]    build O/loader.elf and O/loader.bin around a kernel
make run        build them, and boot loader.elf on the emulated board
make bench      measure the loader's speed, size and stack there
make test       run all tests
make lint       check the sources with clang-format and clang-tidy
make clean      remove what the build made

KERNEL=file     a raw kernel image (default: the demo kernel; for bench, the toolchain's libc)
RAM_MIB=n       the board's RAM, which must hold the loader and its workspace (default: 32)
O=dir           the output folder (default: build)
CROSS_COMPILE=  the prefix of the MIPS tools (default: $(DEBIAN_CROSS_COMPILE))
V=1             show the commands
endef

.PHONY: help clean
help:
	@:$(info $(HELP))

# By name and never by folder, because O may hold files that are not ours.
clean:
	$(Q)$(REMOVE_IMAGE)
	$(Q)rm -f $(MADE)
	$(Q)rmdir $(call reverse,$(sort $(OBJ)/ $(MADE_FOLDERS))) $(filter build,$(O)) 2>/dev/null || :

# Not for clean, which is the way out when one of these files is damaged.
ifeq ($(filter clean,$(MAKECMDGOALS)),)
-include $(filter %.d,$(MADE))
else
.NOTPARALLEL:
endif

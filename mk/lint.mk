# clang-format over all C++, and clang-tidy over each source as it is compiled: for the board or
# for this machine.

BOARD_FILES := $(wildcard $(foreach room,platform console loader demo,$(room)/*.cpp $(room)/*.h)) \
    $(wildcard loader/*/*.h)
HOST_FILES := $(wildcard $(foreach room,emulator tests/* tests/*/support,$(room)/*.cpp $(room)/*.h))

TIDY_BOARD := $(addprefix tidy/,$(filter %.cpp,$(BOARD_FILES)))
TIDY_HOST := $(addprefix tidy/,$(filter %.cpp,$(HOST_FILES)))
$(TIDY_BOARD): TIDY_FLAGS := --target=mips-linux-gnu -ffreestanding -nostdlibinc

.PHONY: lint check-format $(TIDY_BOARD) $(TIDY_HOST)
lint: check-format $(TIDY_BOARD) $(TIDY_HOST)

check-format: packages
	$(say) FORMAT 'all C++'
	$(Q)clang-format --dry-run --Werror $(BOARD_FILES) $(HOST_FILES)

$(TIDY_BOARD) $(TIDY_HOST): tidy/%: packages
	$(say) TIDY $*
	$(Q)clang-tidy --quiet $* -- $(COMMON_CPPFLAGS) -std=c++20 -fno-caret-diagnostics $(TIDY_FLAGS)

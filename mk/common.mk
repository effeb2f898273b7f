# The settings, and what all parts of the build share.

DEBIAN_CROSS_COMPILE := mips-linux-gnu-

O ?= build
CROSS_COMPILE ?= $(DEBIAN_CROSS_COMPILE)
V ?= 0
export CROSS_COMPILE V

# O becomes part of target names and commands, where make has no way to quote it. White
# space at either end of it shows only in the second count of words.
SPECIAL := " ' ` $$ \ ; & | < > ( ) { } [ ] * ? % : = \#
ifneq ($(words $(value O))$(words x$(value O)x)$(filter -% ~%,$(value O))$(strip \
        $(foreach character,$(SPECIAL),$(findstring $(character),$(value O)))),11)
$(error O must name one folder, with no space, no - or ~ in front, and none of $(SPECIAL))
endif

OBJ := $(O)/obj

# Every file that the build can make below OBJ, and the folders between OBJ and them.
MADE := $(OBJ)/tools
MADE_FOLDERS = $(call with_parents,$(sort $(dir $(MADE))))
with_parents = $(foreach folder,$(filter $(OBJ)/%/,$1), \
    $(folder) $(call with_parents,$(dir $(folder:/=))))
reverse = $(if $1,$(call reverse,$(wordlist 2,$(words $1),$1)) $(firstword $1))

# $(call step,TAG) opens a recipe: it announces the target and makes its folder.
ifeq ($(V),1)
Q :=
say := @:
else
Q := @
say := @printf '  %-7s %s\n'
endif
step = $(say) $1 $@; mkdir -p $(@D)

# $(call objects,FLAVOUR,SOURCES) names the objects, and enters them in MADE.
objects = $(foreach stem,$(addprefix $(OBJ)/$1/,$(basename $2)), \
    $(stem).o$(eval MADE += $(stem).o $(stem).d))

LZMA_SDK := /usr/include/lzma

WARNINGS := -Wall -Wextra -Werror
COMMON_CPPFLAGS := -I. -idirafter $(LZMA_SDK) -D_LZMA_PROB32
COMMON_CXXFLAGS := -std=c++20 $(WARNINGS) -Wshadow -Wconversion -Wsign-conversion
DEPFLAGS := -MMD -MP

# The groups of packages that each goal needs; a toolchain of the user's own needs none.
needs_image := lzma $(if $(filter $(DEBIAN_CROSS_COMPILE),$(CROSS_COMPILE)),cross)
needs_run := $(needs_image) host
needs_bench := $(needs_run)
needs_test := $(needs_run) test
needs_lint := lzma host test lint

.PHONY: packages
packages:
	$(Q)mk/install-packages.sh $(foreach goal,$(or $(MAKECMDGOALS),image),$(needs_$(goal)))

$(LZMA_SDK)/LzmaDec.c: | packages ;

# Whatever is compiled waits for the packages, and is stale when a flag or a compiler is another.
# So it is when O is spelled another way, because the dependency files know it by its old name only.
BUILD_RULES := Makefile $(wildcard mk/*.mk) $(OBJ)/tools
SETTINGS := $(CROSS_COMPILE) $(CXX) $(O)
$(OBJ)/tools: packages
	@mkdir -p $(@D)
	@echo '$(SETTINGS)' | cmp -s - $@ || echo '$(SETTINGS)' >$@

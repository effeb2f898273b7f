# The demo kernel and the image.

DEMO := $(OBJ)/board/demo/kernel
DEMO_OBJECTS := $(call objects,board,demo/kernel.cpp platform/hardware.cpp $(CONSOLE_SOURCES))
MADE += $(DEMO).lds $(DEMO).elf $(DEMO).bin

$(DEMO).elf: $(DEMO).lds $(DEMO_OBJECTS)
	$(call step,LD)
	$(Q)$(CROSS_COMPILE)ld --gc-sections --fatal-warnings -o $@ -T $^

$(DEMO).bin: $(DEMO).elf
	$(call step,OBJCOPY)
	$(Q)$(CROSS_COMPILE)objcopy -O binary $< $@

# These two reach the recipes through the environment only, and unexpanded, so that neither make
# nor the shell ever takes them for code.
ifeq ($(origin KERNEL),undefined)
USE_DEMO := yes
KERNEL := $(DEMO).bin
endif
RAM_MIB ?= 32
override KERNEL := $(value KERNEL)
override RAM_MIB := $(value RAM_MIB)
export KERNEL RAM_MIB

LINK_MAPS := $(OBJ)/board/boot/loader.lds $(OBJ)/board/boot/wrapper.lds
IMAGE_INPUTS := $(LINK_MAPS) $(call objects,board,boot/startup.S $(LOADER_SOURCES)) $(DECODER)

# $(call work_files,WORK) is what make-image.sh can leave in that folder.
work_files = $(addprefix $1/,kernel kernel.lzma kernel.sum payload.o linked.elf symbols.txt \
    raw.part wrapped.o image.part)
MADE += $(LINK_MAPS) $(call work_files,$(OBJ)/image)

REMOVE_IMAGE := for file in $(O)/loader.elf $(O)/loader.bin; do \
    [ $$file -ef "$$KERNEL" ] || rm -f $$file; done

# The old image goes first, so that no failure can leave it behind to be flashed as the new one.
.PHONY: image remove-old-image
image: remove-old-image $(IMAGE_INPUTS) $(if $(USE_DEMO),$(DEMO).bin)
	$(Q)boot/make-image.sh $(O) $(OBJ)/image $(IMAGE_INPUTS)

remove-old-image:
	$(Q)$(REMOVE_IMAGE)

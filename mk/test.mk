# The tests. Both programs take GoogleTest's settings, such as GTEST_FILTER.

GTEST_LIBS := -lgtest_main -lgmock -lgtest -pthread

# tests/host/: the loader's own sources, compiled for this machine against stand-ins for platform/.
# The board's char is signed; an unsigned one here shows that nothing depends on that.
HOST_TESTS := $(OBJ)/checked/host-tests
CHECKED_FLAGS := -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -funsigned-char
HOST_TEST_SOURCES := $(wildcard tests/host/*.cpp tests/host/support/*.cpp) $(CONSOLE_SOURCES) \
    loader/stream.cpp loader/decode.cpp LzmaDec.c
MADE += $(HOST_TESTS)

$(OBJ)/checked/%.o: %.cpp $(BUILD_RULES)
	$(call step,HOSTCXX)
	$(Q)$(CXX) $(COMMON_CPPFLAGS) $(COMMON_CXXFLAGS) $(CHECKED_FLAGS) $(DEPFLAGS) -c -o $@ $<

$(OBJ)/checked/LzmaDec.o: $(LZMA_SDK)/LzmaDec.c $(BUILD_RULES)
	$(call step,HOSTCC)
	$(Q)$(CXX) -x c $(COMMON_CPPFLAGS) $(WARNINGS) $(CHECKED_FLAGS) $(DEPFLAGS) -c -o $@ $<

# Not position-independent: this AddressSanitizer can fail to start such a program on kernels with
# wide address randomisation. console_write is wrapped so that the tests see the calls of the sink.
$(HOST_TESTS): $(call objects,checked,$(HOST_TEST_SOURCES))
	$(call step,HOSTLD)
	$(Q)$(CXX) $(CHECKED_FLAGS) -no-pie -Wl,--wrap=_Z13console_writejPKci -o $@ $^ \
	    $(GTEST_LIBS) -llzma

# tests/image/: runs this build as a user would, and boots what it makes on the emulated board.
IMAGE_TESTS := $(OBJ)/host/image-tests
IMAGE_TEST_SOURCES := $(wildcard tests/image/*.cpp tests/image/support/*.cpp)
MADE += $(IMAGE_TESTS)

$(IMAGE_TESTS): $(call objects,host,$(IMAGE_TEST_SOURCES)) $(EMULATOR_OBJECTS)
	$(call step,HOSTLD)
	$(Q)$(CXX) -o $@ $^ $(GTEST_LIBS) $(EMULATOR_LIBS)

.PHONY: test
test: $(HOST_TESTS) $(IMAGE_TESTS)
	$(Q)$(HOST_TESTS)
	$(Q)$(IMAGE_TESTS)

// The font reader as first written: the reference for text::parse_bdf.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/text.h"

namespace bdf_reference {

// As text::parse_bdf.
int parse(const uint8_t* data, size_t size, text::Font& out);

}  // namespace bdf_reference

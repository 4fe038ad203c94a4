#pragma once
// What the native share sheet receives: one text per target app.
#include "net/protocol/JsonFields.h"

#include <string>

namespace ProjectApp {

struct ShareContent {
    std::string whatsapp;
    std::string more;
    PINVALE_JSON_FIELDS(whatsapp, more)
};

} // namespace ProjectApp

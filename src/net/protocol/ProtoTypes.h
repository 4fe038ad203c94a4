#pragma once
// Field types of the message records. Strings, nested records, lists and maps may all be null on
// the wire, so they are optional here; "any" values are JSON trees.
#include "net/protocol/JsonFields.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ProjectApp::Protocol {

using NString = std::optional<std::string>;
template <class T> using NRec = std::optional<T>;
template <class T> using NList = std::optional<std::vector<T>>;
template <class T> using NMap = std::optional<std::map<std::string, T>>;

// A message payload: a payload that was never created is written as "data":null; an "any"
// payload is its JSON tree.
template <class T> using PayloadOf = std::conditional_t<std::is_same_v<T, Json>, Json, std::optional<T>>;

} // namespace ProjectApp::Protocol

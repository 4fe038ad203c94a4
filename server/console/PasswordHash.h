#pragma once
// Operators' passwords, kept as a slow salted hash (OpenSSL's scrypt): a stolen database does not
// give them away at the speed of a plain digest.
#include <string>

namespace Server::PasswordHash {

// "scrypt$LOG2N$R$P$SALT$HASH" (hex salt and hash) of `password` with a fresh random salt.
std::string Make(const std::string& password);
// True when `password` gives `stored`; false for a stored text of any other form.
bool Check(const std::string& password, const std::string& stored);

} // namespace Server::PasswordHash

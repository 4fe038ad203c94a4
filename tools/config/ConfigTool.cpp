/*
 * Converts game tables between readable JSON and the encoded document, driven by a command line.
 * RunConfigTool parses the arguments, reads the AES pair from the settings file and calls
 * EncryptFile or DecryptFile. Both read the whole input, check the JSON's shape with CheckTables
 * and write only after the checks have passed, so a rejected input leaves an existing output
 * untouched. Failures travel as exceptions up to RunConfigTool, which turns them into a message
 * and exit code 1.
 */
#include "tools/config/ConfigTool.h"

#include "engine/FileIO.h"
#include "framework/config/ConfigDocumentCodec.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include <optional>
#include <system_error>

namespace Tools {
namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
    std::optional<std::string> text = Engine::FileIO::ReadAll(path);
    if (!text) throw ConfigToolError("cannot read " + path.string());
    // The move is needed: `*text` is not a plain local variable, so returning it without the move
    // would copy the whole file.
    return std::move(*text);
}

// Rethrows system errors as ConfigToolError, the type the other helpers here use for failures.
void WriteAtomically(const fs::path& path, const std::string& bytes) {
    try {
        Engine::FileIO::WriteAtomically(path, bytes);
    } catch (const std::system_error& e) {
        throw ConfigToolError(std::string("cannot write: ") + e.what());
    }
}

// The document is one object of tables, each an array of row objects; anything else would only
// fail later inside the game.
void CheckTables(const std::string& text, const std::string& what) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw ConfigToolError(what + " is not JSON: " + e.what());
    }
    if (!doc.is_object()) throw ConfigToolError(what + ": the document must be a JSON object of tables");
    // {"a": [{}]} passes, and so do an empty object and an empty table, while {"a": {}} and {"a":
    // [1]} are refused. Column names and values are not looked at.
    for (const auto& [name, rows] : doc.items()) {
        if (!rows.is_array()) throw ConfigToolError(what + ": table \"" + name + "\" is not an array");
        for (const auto& row : rows)
            if (!row.is_object())
                throw ConfigToolError(what + ": table \"" + name + "\" has a row that is not an object");
    }
}

} // namespace

AesSettings ReadAesSettings(const fs::path& settingsFile) {
    toml::table table;
    try {
        table = toml::parse_file(settingsFile.string());
    } catch (const toml::parse_error& e) {
        throw ConfigToolError("cannot read settings " + settingsFile.string() + ": " +
                              std::string(e.description()));
    }
    // A missing [project] table, a missing key and a value that is not a string each give an empty
    // optional, so one check covers them.
    auto key = table["project"]["aes_key"].value<std::string>();
    auto iv = table["project"]["aes_iv"].value<std::string>();
    if (!key || !iv) throw ConfigToolError(settingsFile.string() + " has no [project] aes_key and aes_iv");
    // size() counts bytes, not characters, so 16 characters with an accented letter in UTF-8 are
    // too long.
    if (key->size() != 16 || iv->size() != 16)
        throw ConfigToolError(settingsFile.string() + ": aes_key and aes_iv must be 16 bytes each");
    return {*key, *iv};
}

void EncryptFile(const fs::path& in, const fs::path& out, const AesSettings& aes) {
    std::string text = ReadWhole(in);
    CheckTables(text, in.string());
    // The JSON parser takes a NUL after the document as the end of its input, so CheckTables alone
    // would let such a text through.
    if (text.find('\0') != std::string::npos)
        throw ConfigToolError(in.string() + " contains a NUL character");
    WriteAtomically(out, Quillon::ConfigDocumentCodec::Encode(text, aes.key, aes.iv));
}

void DecryptFile(const fs::path& in, const fs::path& out, const AesSettings& aes, std::ostream& toStdout) {
    std::string plain;
    try {
        // A file that cannot be read throws ConfigToolError, which this handler does not catch, so
        // that message passes through unchanged.
        plain = Quillon::ConfigDocumentCodec::Decode(ReadWhole(in), aes.key, aes.iv);
    } catch (const Quillon::ConfigDocumentError& e) {
        throw ConfigToolError(in.string() + ": " + e.what());
    }
    // Decoding with a wrong key may give garbage without an error, and the table check is what
    // notices it. Its detailed message would describe the garbage, so it is replaced by the likely
    // cause.
    try {
        CheckTables(plain, "the decrypted text");
    } catch (const ConfigToolError&) {
        throw ConfigToolError(
            in.string() + ": wrong AES key or damaged document (the decrypted text is not the tables' JSON)");
    }
    if (out.empty()) {
        toStdout << plain;
        // Only the stream output gets a closing newline; a file receives the decoded text exactly.
        if (!plain.empty() && plain.back() != '\n') toStdout << '\n';
    } else {
        WriteAtomically(out, plain);
    }
}

int RunConfigTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Encrypts the readable game tables into the packaged configuration document and back."};
    // Exactly one subcommand is accepted, which is why both can share the `input` and `output`
    // variables below.
    app.require_subcommand(1);
    // The default is relative to the working directory.
    std::string settings = "assets/settings.toml";
    app.add_option("--settings", settings, "deployment settings file holding [project] aes_key and aes_iv");
    std::string input, output;
    auto* encrypt = app.add_subcommand("encrypt", "IN.json OUT: write the packaged document");
    encrypt->add_option("IN", input)->required();
    encrypt->add_option("OUT", output)->required();
    auto* decrypt = app.add_subcommand("decrypt", "IN [OUT.json]: recover the readable tables");
    decrypt->add_option("IN", input)->required();
    // Not required: left out, `output` stays empty and DecryptFile prints to `out`.
    decrypt->add_option("OUT", output);
    // Let `--settings` follow the subcommand as well.
    encrypt->fallthrough();
    decrypt->fallthrough();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A help request also arrives as a ParseError, with code 0. The library's other codes,
        // such as 106 for a missing argument, become 1.
        return app.exit(e, out, err) == 0 ? 0 : 1;
    }
    try {
        // Settings come first, so a bad key pair is reported before the input is opened.
        AesSettings aes = ReadAesSettings(settings);
        if (encrypt->parsed())
            EncryptFile(input, output, aes);
        else
            DecryptFile(input, output, aes, out);
    } catch (const std::exception& e) {
        err << "pinvale-config: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace Tools

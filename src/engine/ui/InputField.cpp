/*
 * Edits one line of UTF-8 text with a caret kept as a byte offset, and shows the result through a
 * label. Which field has focus is held in Media, not in the field, so one field at most is focused
 * and Update does nothing for the rest. Focus and Blur switch text entry on and off along with it.
 * Typed and pasted text both go through Insert, and edits and caret moves end in Refresh, which
 * rebuilds what is shown.
 */
#include "engine/ui/InputField.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/input/PointerEvent.h"
#include "engine/media/Media.h"
#include "engine/ui/Label.h"

#include <SDL2/SDL.h>

namespace Engine {

namespace {

// Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", two bytes, counts as
// one.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

size_t PrevBoundary(const std::string& s, size_t i) {
    if (i == 0) return 0;
    do
        --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80);
    return i;
}

size_t NextBoundary(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    do
        ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80);
    return i;
}

} // namespace

// Bypasses Insert: neither characterLimit nor the line-break filter applies, and onValueChanged
// stays silent.
void InputField::SetText(std::string value) {
    text = std::move(value);
    caret = text.size();
    Refresh();
}

bool InputField::Focused() const {
    Media* m = Media::TryCurrent();
    return m && m->focusedField.get() == this;
}

// A field that already has focus returns early and keeps its caret. The other field must blur
// first, since its Blur turns text entry off and would undo the switch made here.
void InputField::Focus() {
    Media& m = Media::Current();
    if (m.focusedField.get() == this) return;
    if (InputField* other = m.focusedField.get()) other->Blur();
    m.focusedField = Handle<InputField>(*this);
    m.GetInput().SetTextEntry(true);
    caret = text.size();
    blink = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    Refresh();
}

void InputField::Blur() {
    Media* m = Media::TryCurrent();
    if (!m || m->focusedField.get() != this) return;
    // Focus is given up before onEndEdit runs, so a listener that blurs or disables this field
    // stops at the check above instead of firing the event again.
    m->focusedField = {};
    m->GetInput().SetTextEntry(false);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    Refresh();
    onEndEdit.Invoke(text);
}

// A field disabled while focused would otherwise keep the keyboard.
void InputField::OnDisable() {
    Blur();
}

void InputField::OnPointerClick(PointerEvent& e) {
    e.used = true;
    if (interactable) Focus();
}

void InputField::Insert(const std::string& utf8) {
    std::string clean;
    for (char c : utf8)
        if (c != '\n' && c != '\r' && c != '\t') clean += c; // single line
    if (clean.empty()) return;
    // The limit counts code points, not bytes: with a limit of 5 and "abc" present, pasting "déf"
    // keeps "dé", three bytes.
    if (characterLimit > 0) {
        size_t room = CodePoints(text) >= static_cast<size_t>(characterLimit)
                          ? 0
                          : static_cast<size_t>(characterLimit) - CodePoints(text);
        size_t end = 0, count = 0;
        while (end < clean.size() && count < room) {
            end = NextBoundary(clean, end);
            ++count;
        }
        clean.resize(end);
        if (clean.empty()) return;
    }
    // Spliced rather than insert(): GCC 12 at -O3 misreads insert() here (-Wrestrict).
    text = text.substr(0, caret) + clean + text.substr(caret);
    caret += clean.size();
    onValueChanged.Invoke(text);
}

void InputField::Update() {
    if (!Focused()) return;
    Input& in = Media::Current().GetInput();
    bool changed = false;
    if (!in.TypedText().empty()) {
        Insert(in.TypedText());
        changed = true;
    }
    if (in.Ctrl() && in.EditKeyDown(Key::V)) {
        if (char* clip = SDL_HasClipboardText() ? SDL_GetClipboardText() : nullptr) {
            Insert(clip);
            SDL_free(clip);
            changed = true;
        }
    }
    if (in.EditKeyDown(Key::Backspace) && caret > 0) {
        // With "aé" and the caret at 3, from is 1 and both bytes of "é" go.
        size_t from = PrevBoundary(text, caret);
        text.erase(from, caret - from);
        caret = from;
        onValueChanged.Invoke(text);
        changed = true;
    }
    if (in.EditKeyDown(Key::Delete) && caret < text.size()) {
        text.erase(caret, NextBoundary(text, caret) - caret);
        onValueChanged.Invoke(text);
        changed = true;
    }
    if (in.EditKeyDown(Key::Left)) caret = PrevBoundary(text, caret), changed = true;
    if (in.EditKeyDown(Key::Right)) caret = NextBoundary(text, caret), changed = true;
    // Escape is the phone's back button, which puts the keyboard away first.
    if (in.EditKeyDown(Key::Return) || in.EditKeyDown(Key::Escape)) {
        Blur();
        return;
    }
    if (changed) blink = 0;
    blink += Time::Get().unscaledDeltaTime;
    Refresh();
}

// The bar goes only into the shown copy, never into text. At blink 0.3 the product truncates to 0
// and the bar shows; at 0.7 it gives 1 and the bar is hidden.
void InputField::Refresh() {
    bool focused = Focused();
    if (placeholder) placeholder->GameObject().SetActive(text.empty() && !focused);
    if (!textLabel) return;
    // The caret blinks twice a second; shown as a bar at its place in the text.
    bool caretOn = focused && static_cast<int>(blink * 2.0f) % 2 == 0;
    std::string shown = caretOn ? text.substr(0, caret) + "|" + text.substr(caret) : text;
    textLabel->richText = false;
    textLabel->SetText(std::move(shown));
}

} // namespace Engine

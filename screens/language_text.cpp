/*
 * Compares the hub's language code with English and, when it matches, joins prefix and file name
 * for one picture after another.
 */
#include "screens/language_text.hpp"

#include "core/dispatch.hpp"
#include "core/set_text_picture.hpp"

bool isEnglishText() { return Dispatch::createDispatch()->language == kLanguageEnglish; }

void applyEnglishPictures(engine::Node* root, const std::string& prefix, std::initializer_list<TextPicture> pictures) {
    if (!isEnglishText()) return;
    for (const TextPicture& picture : pictures) setTextPicture(root, picture.tag, prefix + picture.file);
}

// The display language's text pictures. Scene files carry the Japanese pictures; when
// the hub's language is English (2) a screen swaps its pictures for the English ones
// under "text/English/" + its folder. The code is chosen once, from the device.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/scene/node.hpp"

inline constexpr int kLanguageJapanese = 1;
inline constexpr int kLanguageEnglish = 2;

struct TextPicture {
    const char* file;
    int tag;
};

/// Whether the hub's language is English.
bool isEnglishText();

/// English only: each picture's file under prefix goes on the sprite of its tag under
/// root, in the order given. Other languages keep the scene file's pictures.
void applyEnglishPictures(engine::Node* root, const std::string& prefix, std::initializer_list<TextPicture> pictures);

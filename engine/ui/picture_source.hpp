// Where a widget's picture names point.
#pragma once

namespace engine {

/// File: a picture file (resource path, or an absolute path such as a downloaded
/// picture). Frame: a frame of the sprite-frame cache.
enum class PictureSource { File, Frame };

}  // namespace engine

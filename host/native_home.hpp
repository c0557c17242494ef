// The host's "home" notification, exported under the activity's native-method name.
// The host may call it from its own thread; it only pauses the music.
#pragma once

extern "C" void Java_com_trevix_mewlchime_AppActivity_home(void* env, void* activity);

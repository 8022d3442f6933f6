#pragma once

#include <string>

// Where the toolkit's editor tools keep the files they generate or maintain:
// each path is FilePathRoot followed by a fixed path inside the source tree.
class FilePathConfig {
public:
    static inline const std::string FilePathRoot = "";

    // Templates the tools copy when they create a service.
    static inline const std::string AudioManagerTemplatePath =
        FilePathRoot + "src/toolkit/audio/audio_manager.h";
    static inline const std::string PoolingManagerTemplatePath =
        FilePathRoot + "src/toolkit/pool/pooling_manager.h";
    static inline const std::string CanvasManagerTemplatePath =
        FilePathRoot + "src/toolkit/ui/canvas_manager.h";
    static inline const std::string GameDataTemplatePath = FilePathRoot + "src/game/state/game_data.h";

    // Key enumerations the tools regenerate from their tables.
    static inline const std::string MusicNameEnumPath = FilePathRoot + "src/toolkit/audio/e_music_name.h";
    static inline const std::string SoundNameEnumPath = FilePathRoot + "src/toolkit/audio/e_sound_name.h";
    static inline const std::string PoolKeyEnumPath = FilePathRoot + "src/toolkit/pool/e_pool_key.h";
    static inline const std::string UINameEnumPath = FilePathRoot + "src/toolkit/ui/e_ui_name.h";
    static inline const std::string SaveKeyEnumPath = FilePathRoot + "src/game/state/e_data.h";
    static inline const std::string SaveKeyControlPath = FilePathRoot + "src/game/state/game_data_control.h";
    static inline const std::string AnimationNameListPath =
        FilePathRoot + "content/Resources/Animations/names.json";

    // Tables and the editor assets beside them.
    static inline const std::string AudioTablePath = FilePathRoot + "content/Resources/AudioTable.json";
    static inline const std::string PoolingTablePath = FilePathRoot + "content/Resources/PoolingTable.json";
    static inline const std::string CanvasPrefTablePath =
        FilePathRoot + "content/Resources/CanvasPrefTable.json";
    static inline const std::string AudioAssetPath = FilePathRoot + "content/Editor/AudioAsset.json";
    static inline const std::string PoolAssetPath = FilePathRoot + "content/Editor/PoolAsset.json";
    static inline const std::string CanvasAssetPath = FilePathRoot + "content/Editor/CanvasAsset.json";
};

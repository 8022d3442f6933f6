#pragma once

namespace Varnel::SaveData {

class SaveGameManager {
public:
    // Deletes every file directly in the persistent data folder whose name
    // ends in ".dat" (subfolders and other files stay). Nothing happens when
    // the folder does not exist.
    static void DeleteAllSave();
};

} // namespace Varnel::SaveData

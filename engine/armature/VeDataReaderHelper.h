#pragma once
// Reads armature export files (the animation editor's JSON, ".ExportJson" or ".json", and its
// XML, ".xml") into the records of the data model and stores them in the armature data manager.
// Each path is read once until it is removed again.

#include "engine/core/VeObject.h"

#include <string>
#include <vector>

namespace ve::extension {

class VeAnimationData;
class VeArmatureData;
class VeBaseData;
class VeBoneData;
class VeContourData;
class VeDisplayData;
class VeFrameData;
class VeMovementBoneData;
class VeMovementData;
class VeTextureData;

// The reading context of one file.
struct _DataInfo {
    float contentScale = 1.0f;
    std::string filename;      // the path as given: the data manager's key for what it added
    std::string baseFilePath;  // its directory with the last "/", or empty
    float xmlVersion = 0.0f;
    float dataVersion = 0.1f;  // of the armature record read last (the record's own default first)
};

class VeDataReaderHelper : public VeObject {
public:
    static VeDataReaderHelper* instance();

    // Reads one export unless that path was read before. A file that cannot be read or parsed
    // is logged and not counted as read, so a later call can try again.
    void addDataFromFile(const char* filePath);
    // Forgets that a path was read.
    void removeConfigFile(const char* filePath);
    // Forgets every path (with the data manager's purge).
    void clear() { m_configFileList.clear(); }

    // Decodes a JSON export's text and stores its records; false when the text is not JSON (or
    // nests deeper than the reader accepts).
    bool addDataFromJson(const char* content, size_t length, _DataInfo* dataInfo);
    // The same for an XML export; false when the text is not XML (or nests too deep) or has no
    // root element.
    bool addDataFromXML(const char* content, size_t length, _DataInfo* dataInfo);

private:
    VeDataReaderHelper() = default;

    std::vector<std::string> m_configFileList;
};

// Removes turns of more than half a circle between neighbouring key frames, last to first.
void unwrapSkews(VeMovementBoneData* track);
// Ends a track with a copy of its last key frame, starting at the track's duration.
void appendClosingFrame(VeMovementBoneData* track);

} // namespace ve::extension

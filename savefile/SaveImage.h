// The save image and its inventory block.
#pragma once

#include "platform/Files.h"
#include "platform/MemoryStream.h"

#include <array>
#include <cstdint>
#include <string>

namespace savefile {

inline constexpr int SlotCount = 96;
inline constexpr int SlotSize = 8;
inline constexpr int InventoryBlockSize = 768;
inline constexpr int AnchorLength = 3;
inline constexpr int AnchorTailDistance = 24;
inline constexpr int AnchorLead = 856;
static_assert(InventoryBlockSize == SlotCount * SlotSize);

using InventoryBlock = std::array<uint8_t, InventoryBlockSize>;

// Reads the whole file into image and returns the offset of the first occurrence of the three
// bytes that stand 24 bytes before its end; identity, when given, receives the file's. A path
// naming no regular file gives 0, untouched; one too long to name any raises EFOpenError.
int32_t FindInventoryAnchor(const std::string& path, platform::TMemoryStream& image,
                            platform::FileIdentity* identity = nullptr);

// Copies the block at anchorOffset - 856 one byte at a time, yielding after each byte.
void ReadInventoryBlock(platform::TMemoryStream& image, int32_t anchorOffset,
                        InventoryBlock& block);
void WriteInventoryBlock(platform::TMemoryStream& image, int32_t anchorOffset,
                         const InventoryBlock& block);

void SaveImageToFile(const platform::TMemoryStream& image, const std::string& path);
// The image staged within a session that holds the save's folder, as SaveSession::Stage; the
// session's Commit makes it the save.
void StageSaveImage(const platform::TMemoryStream& image, platform::SaveSession& session,
                    const platform::FileIdentity* expected);

// Whether the file at path, read again a chunk at a time, is the image as loaded: the image's
// bytes around the block at anchorOffset - 856, and `loaded` where the block stands, since a Save
// that failed has written its edits into the image's block. Raises as ReadWholeFile does.
bool IsFileAsLoaded(const std::string& path, const platform::TMemoryStream& image,
                    int32_t anchorOffset, const InventoryBlock& loaded);

} // namespace savefile

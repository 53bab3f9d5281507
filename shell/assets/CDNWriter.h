#pragma once

#include <functional>
#include <optional>
#include <string>

// Writes loose files of the store so that a reader never sees half a file: the bytes go to a
// temporary file in the target's folder, which is then renamed over the target in one step (the
// target is old or new at every moment, never missing).
class CDNWriter {
  public:
    using WriteCallback = std::function<void(bool success)>;
    using ReplaceCallback = std::function<void(bool success, const std::string& error)>;

    // Writes bytes (unchanged) through "temp_" + file name, creating the folder when missing. The
    // write runs on the worker pool; the callback (may be empty) runs on the main thread after
    // it, or at once when the path or the bytes are missing. Two writes to one target at once
    // share the temporary file: callers must not overlap them.
    static void WriteFileBytesAsync(const std::string& fullPath, std::optional<std::string> bytes,
                                    WriteCallback callback);
    // folder + "temp_<n>_<file name>" with a process-wide counter n (main thread only), creating
    // the folder when missing; empty when fullPath has no folder part. Throws
    // std::filesystem::filesystem_error when the folder cannot be created.
    static std::string GetTempFilePath(const std::string& fullPath);
    // Renames tmpFullPath over fullPath in one step, then calls back (true, "") or, with the
    // failure logged, (false, why); on failure fullPath is untouched. Both must be on one file
    // system, as the paths of GetTempFilePath are.
    static void ReplaceFile(const std::string& fullPath, const std::string& tmpFullPath,
                            const ReplaceCallback& callback);
    // Creates the folder of fullPath with its missing parents; a path ending in "/" names the
    // folder itself. An empty path is ignored. Throws std::filesystem::filesystem_error.
    static void CreateDirectoryIfNotExist(const std::string& fullPath);

  private:
    static inline int m_iFileIndex = 0;
};

// Pictures of the start decoded ahead on worker threads while the window opens and the framework
// sets itself up; the texture loaders take a finished decode instead of decoding on the main
// thread. The decode is the same reader's, so the pictures are the same bytes either way.
#ifndef ZZ_FRAMEWORK_QLXPREFETCH_H
#define ZZ_FRAMEWORK_QLXPREFETCH_H

#include <string>
#include <vector>

#include "framework/qlxtextures.h"

// Starts decoding these files (BMP or JPEG) on a few worker threads. A file that cannot be read
// is left to its loader, which reports it as before.
void StartPicturePrefetch(const std::vector<std::string>& paths);
// The prefetched decode of `path` (waiting for it while it is still being decoded), taken out of
// the store: the file's bytes, whether it decoded, the picture and the reader's error. False when
// the file was not prefetched; the caller then reads it itself.
bool TakePrefetchedPicture(const std::string& path, std::string& bytes, bool& ok, TDecodedImage& picture,
                           std::string& error);
// Waits for the workers and drops whatever was not taken (the start is over).
void EndPicturePrefetch();

#endif

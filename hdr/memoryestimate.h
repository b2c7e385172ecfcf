#ifndef MEMORYESTIMATE_H
#define MEMORYESTIMATE_H

#include <QSize>
#include <QtGlobal>

#include <functional>

// Address space that OpenBLAS and LAPACK may claim on the merge path: OpenBLAS maps one 128 MB
// scratch buffer per thread on first use (main() keeps it to one thread) and retries for ever when
// that fails, so it must be there before the merge asks for it; LAPACK's workspaces for the
// camera-response calibration's SVD (a few hundred square) and the response check's QR take the
// rest.
constexpr qint64 BlasScratchBytes = qint64(160) << 20;

// Address space that the libraries take for themselves during a merge, apart from the pictures:
// BlasScratchBytes, the second malloc arena that main() allows (64 MB reserved) and the stacks of
// the threads started after the estimate is checked (decoding, row bands, the library's pool:
// 8 MB reserved each, four counted).
constexpr qint64 LibraryScratchBytes = BlasScratchBytes + (qint64(64) << 20) + 4 * (qint64(8) << 20);

// Feature alignment's detector per pixel of its working scale (the grey picture scaled and
// equalised, its pyramid of eight levels, which add up to 3.3 pictures, and a blurred copy of
// each level), and per frame for its 5000 keypoints, their descriptors and matches.
constexpr qint64 FeatureBytesPerWorkPixel = 12;
constexpr qint64 FeatureBytesPerFrame = qint64(512) << 10;

// Bytes a merge of frames pictures of size needs, every stage counted as if all were alive at
// once, except the working memory of stages that never overlap (developing RAW frames, feature
// alignment, the ghost search), of which the largest is counted:
// - per frame: the decoded 8-bit B, G, R frame and its aligned copy (3 + 3 bytes a pixel);
// - once: the float radiance map (12), the tone mapping's float working copy (12), its 8-bit
//   result (3) and the picture (3), and the ghost regions' photo index and share at full size (2);
// - feature alignment: the warped copy of every frame (3 a pixel per frame), for each of the
//   FeaturesDetectedAtOnce pictures being detected its grey copy at full size (1) and
//   FeatureBytesPerWorkPixel at the working scale (at most FeatureWorkSide across), and
//   FeatureBytesPerFrame;
// - the ghost search: at GhostWorkPixels at most, per frame a float log radiance, a float noise
//   and a mask (9 bytes a pixel) and 24 bytes a pixel of masks and labels;
// - LibraryScratchBytes.
// A bracket of camera RAW files (rawFrames) is held as 16-bit frames (6) with shifted or warped
// copies (6), 8-bit proxies (3), their shifts (3) and clip peaks (1) per frame; developing takes
// two frames at once, each with LibRaw's working buffers (16 a pixel).
qint64 estimateMergeBytes(int frames, const QSize &size, bool rawFrames = false);

// Bytes this process can still obtain: the system's available memory, lowered to what the
// address-space limit leaves when one is set. -1 when the system does not tell.
qint64 availableMemoryBytes();

// Replaces the source of availableMemoryBytes for the whole process; an empty function
// restores the system's figure. For tests.
void setAvailableMemorySource(std::function<qint64()> source);

// False when the address space cannot take BlasScratchBytes more right now (a trial mapping,
// released at once). Checked before the library's linear algebra runs: OpenBLAS does not fail
// when its buffer cannot be mapped, it tries again for ever. True where no such limit is known.
bool libraryScratchFits();

// False when the estimate exceeds a known available figure.
bool mergeFitsInMemory(int frames, const QSize &size, bool rawFrames = false);

#endif // MEMORYESTIMATE_H

# Finds the libraries every subsystem builds on. All come from Debian 12 packages
# (see tools/install-deps.sh); elsewhere the usual CMake packages are tried first.

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Test LinguistTools)
find_package(PkgConfig REQUIRED)

# OpenCV: Debian's per-module -dev packages ship headers and libraries but no CMake
# package (that comes only with the large libopencv-dev), so fall back to a plain search.
find_package(OpenCV 4 QUIET COMPONENTS core imgproc photo imgcodecs features2d calib3d)
foreach(module core imgproc photo imgcodecs features2d calib3d)
  if(NOT TARGET tvx::opencv_${module})
    add_library(tvx::opencv_${module} INTERFACE IMPORTED)
    if(OpenCV_FOUND)
      target_link_libraries(tvx::opencv_${module} INTERFACE opencv_${module})
    else()
      find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
      find_library(OPENCV_${module}_LIBRARY opencv_${module} REQUIRED)
      target_include_directories(tvx::opencv_${module} INTERFACE ${OPENCV_INCLUDE_DIR})
      target_link_libraries(tvx::opencv_${module} INTERFACE ${OPENCV_${module}_LIBRARY})
    endif()
  endif()
endforeach()

# LibRaw, thread-safe build: pictures are decoded on several threads at once.
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)

# exiv2: the metadata that saved pictures carry over from the photos.
pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)

# libtiff: DNG writing.
pkg_check_modules(LIBTIFF REQUIRED IMPORTED_TARGET libtiff-4)

# libavif and libjxl: the pictures for HDR screens (AVIF over libaom, JPEG XL with its thread runner).
pkg_check_modules(LIBAVIF REQUIRED IMPORTED_TARGET libavif)
pkg_check_modules(LIBJXL REQUIRED IMPORTED_TARGET libjxl libjxl_threads)

# libyuv has no pkg-config file on Debian.
find_path(LIBYUV_INCLUDE_DIR libyuv.h REQUIRED)
find_library(LIBYUV_LIBRARY yuv REQUIRED)
add_library(tvx::yuv INTERFACE IMPORTED)
target_include_directories(tvx::yuv INTERFACE ${LIBYUV_INCLUDE_DIR})
target_link_libraries(tvx::yuv INTERFACE ${LIBYUV_LIBRARY})

#!/bin/sh
# Installs what building, running and testing Tellvox HDR needs on Debian 12 (run as root).
set -e
if [ "$(id -u)" != 0 ]; then
    echo "install-deps.sh: run as root (apt-get needs it)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends \
    build-essential cmake pkg-config clang-format \
    qtbase5-dev qttools5-dev qttools5-dev-tools libqt5opengl5-dev qt5-image-formats-plugins \
    libopencv-core-dev libopencv-imgproc-dev libopencv-photo-dev libopencv-imgcodecs-dev \
    libopencv-features2d-dev libopencv-calib3d-dev \
    libraw-dev libyuv-dev libexiv2-dev libtiff-dev libavif-dev libjxl-dev \
    xvfb xauth libgl1-mesa-dri fonts-dejavu-core fonts-liberation \
    parallel libimage-exiftool-perl

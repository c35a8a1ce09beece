# The Debian packages the project needs, sourced by play.sh and test.sh.
BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev libbox2d-dev nlohmann-json3-dev fonts-dejavu-core)
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev mono-mcs mono-runtime
  clang-14 libclang-rt-14-dev)

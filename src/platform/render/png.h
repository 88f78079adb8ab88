#pragma once
// PNG files: rendered frames out, UI sprites in.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

// Writes RGBA pixels (rows top-down, width * height * 4 bytes) as a PNG file; false when the
// size does not match or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Reads a PNG file as RGBA pixels (rows top-down); false when it is missing or no PNG.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace engine::render

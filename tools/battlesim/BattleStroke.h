#pragma once
// A finger stroke drawn from a gesture's direction codes (0 right, counted counter-clockwise
// in 45-degree steps, y up): one straight leg of `legLength` points per code, sampled every
// `sampleStep` points, starting at (x, y). Test tooling: scripted runs and tests draw the rune
// strokes a player would.
#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<float, float>> strokeForMoves(const std::string& moves, float x, float y, float legLength = 160,
                                                    float sampleStep = 16);

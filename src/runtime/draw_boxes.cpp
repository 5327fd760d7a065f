// The redraw's box algebra; see draw_boxes.h.
#include "runtime/draw_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "core/tuning.h"

// Whole-pixel bounds become doubles so they can join fractional boxes.
TargetBox TargetBox::of(const PixelBox& box) {
    return {static_cast<double>(box.left), static_cast<double>(box.top),
            static_cast<double>(box.right), static_cast<double>(box.bottom)};
}

void TargetBox::add(const TargetBox& box) {
    // An empty box is skipped wherever it lies, so a draw of nothing at the origin does not
    // stretch the union.
    if (box.empty()) {
        return;
    }
    if (empty()) {
        *this = box;
        return;
    }
    left = std::min(left, box.left);
    top = std::min(top, box.top);
    right = std::max(right, box.right);
    bottom = std::max(bottom, box.bottom);
}

TargetBox TargetBox::inside(const TargetBox& other) const {
    // When the boxes do not meet, the result has left >= right or top >= bottom, so it is empty
    // and its area is 0.
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

TargetBox TargetBox::grown(double across, double down) const {
    return {left - across, top - down, right + across, bottom + down};
}

// Rounding out covers every partly touched pixel: 10.3..20.2 becomes 10..21, and each edge is then
// clamped to 0..logical size.
TargetBox TargetBox::on_target() const {
    constexpr double kWidth = tuning::kLogicalWidth, kHeight = tuning::kLogicalHeight;
    TargetBox box;
    box.left = std::clamp(std::floor(left), 0.0, kWidth);
    box.top = std::clamp(std::floor(top), 0.0, kHeight);
    box.right = std::clamp(std::ceil(right), 0.0, kWidth);
    box.bottom = std::clamp(std::ceil(bottom), 0.0, kHeight);
    return box;
}

bool any_meets(const std::vector<TargetBox>& boxes, const TargetBox& box) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const TargetBox& other) { return other.meets(box); });
}

std::vector<PixelBox> disjoint_boxes(const std::vector<TargetBox>& boxes) {
    // Between two neighbouring cuts, each box either covers the whole band or none of it, so a
    // band's spans are plain intervals.
    std::vector<double> cuts;
    for (const TargetBox& box : boxes) {
        cuts.push_back(box.top);
        cuts.push_back(box.bottom);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<PixelBox> result;
    std::vector<std::size_t> open;  // the boxes of the band above, by their index in result
    for (std::size_t band = 0; band + 1 < cuts.size(); ++band) {
        const double top = cuts[band], bottom = cuts[band + 1];
        std::vector<std::pair<double, double>> spans;
        for (const TargetBox& box : boxes) {
            if (box.top <= top && bottom <= box.bottom) {
                spans.emplace_back(box.left, box.right);
            }
        }
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<double, double>> joined;
        for (const auto& span : spans) {
            // Using <= merges spans that only touch as well as those that overlap.
            if (!joined.empty() && span.first <= joined.back().second) {
                joined.back().second = std::max(joined.back().second, span.second);
            } else {
                joined.push_back(span);
            }
        }
        std::vector<std::size_t> now_open;
        for (const auto& span : joined) {
            const double left = span.first, right = span.second;
            // A box from the band above is continued only when it has the same left and right and
            // ends where this band starts. For (0,0,10,10) and (0,5,20,20): band 0..5 makes
            // (0,0,10,5); band 5..10 joins the spans to 0..20, which differs, so it starts
            // (0,5,20,10); band 10..20 continues that box to (0,5,20,20).
            const auto same = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return result[i].left == left && result[i].right == right &&
                       result[i].bottom == top;
            });
            if (same != open.end()) {
                result[*same].bottom = static_cast<int>(bottom);
                now_open.push_back(*same);
            } else {
                result.push_back({static_cast<int>(left), static_cast<int>(top),
                                  static_cast<int>(right), static_cast<int>(bottom)});
                now_open.push_back(result.size() - 1);
            }
        }
        // Only this band's boxes can be continued; a band with no spans closes every box.
        open = std::move(now_open);
    }
    return result;
}

void join_near_boxes(std::vector<TargetBox>& boxes) {
    // Passes repeat until one joins nothing, since a grown box may now meet, or cheaply join, a
    // box it was already compared with.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                TargetBox both = boxes[i];
                both.add(boxes[j]);
                // The pixels added are the hull minus both areas plus their overlap, which both
                // areas count: 10x10 boxes at (0,0) and (5,5) give 225 - 100 - 100 + 25 = 50, so
                // they join. Boxes that do not meet never join.
                if (boxes[i].meets(boxes[j]) && both.area() - boxes[i].area() - boxes[j].area() +
                                                        boxes[i].inside(boxes[j]).area() <=
                                                    kJoinedPixels) {
                    boxes[i] = both;
                    // Box j is erased after box i takes the hull; the pass then stops because the
                    // indices have shifted.
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

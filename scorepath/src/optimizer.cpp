// Branch and bound over a tree of consecutive fixes. A node of the tree is a
// run of fixes with the box it spans; a branch gives each turnpoint a node,
// and the distances' box bounds (rounded as the legs are rounded, which
// keeps them bounds) say the most any route of the branch can score. A
// branch whose bound does not beat the best route found is dropped; the
// search ends when none is left, so the best route is the optimum.
//
// The free distance's start and finish hang on its first and last
// turnpoints alone: the start is the fix before the first turnpoint
// farthest from it, the finish the fix after the third farthest from it.
// A triangle's closing distance hangs on its first and third turnpoints:
// the least distance between a fix up to the first and a fix from the
// third on.
#include "optimizer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "distance.h"
#include "rounding.h"

namespace scorepath {

namespace {

// Fixes in a leaf of the tree: the search takes every combination of the
// fixes of three leaves at once.
constexpr int32_t kLeafFixes = 8;
// A track of more fixes is first solved thinned to about this many, and
// the route found there starts the search of the whole track with a good
// score to beat.
constexpr int32_t kThinnedFixes = 1500;
// How many branches pass between looks at the clock.
constexpr int32_t kClockEvery = 1024;
// The closing distances kept before the store is emptied.
constexpr size_t kClosingCacheLimit = size_t{1} << 20;

struct Node {
  int32_t lo, hi;       // fixes lo..hi
  int32_t left, right;  // children, -1 for a leaf
  Box box;
  double size;  // the greatest distance within the box, km
};

class Clock {
 public:
  explicit Clock(double limit)
      : limited_(limit > 0.0),
        end_(std::chrono::steady_clock::now() +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                 std::chrono::duration<double>(limited_ ? limit : 0.0))) {}
  bool Over() {
    if (!limited_ || over_) return over_;
    if (++ticks_ % kClockEvery != 0) return false;
    over_ = std::chrono::steady_clock::now() >= end_;
    return over_;
  }
  bool over() const { return over_; }

 private:
  bool limited_;
  std::chrono::steady_clock::time_point end_;
  int64_t ticks_ = 0;
  bool over_ = false;
};

// A fix and the rounded distance to it.
struct Far {
  int64_t km = -1;  // hundredths; -1 not yet known
  int32_t at = -1;
};

struct Closing {
  int64_t km;  // hundredths
  int32_t before, after;
};

// A branch: a node for each of the three turnpoints and its bound.
struct Branch {
  int32_t a, b, c;
  int64_t bound;
};

template <class Distance>
class Search {
 public:
  Search(const Track& track, const Rules& rules, Clock* clock)
      : track_(track), distance_(track), rules_(rules), clock_(clock) {
    Build();
  }

  // Offers a route of this track's fixes as the one to beat; its start and
  // finish (free flight) or its closing pair (triangle) are found here.
  // Searches, starting from `start` (a route of this track's fixes, or
  // one with no score) as the one to beat.
  Outcome Run(const Route& start) {
    FindStartsAndFinishes();
    if (start.score >= 0 && start.type == SCOREPATH_FREE_FLIGHT) {
      TryFree(start.points[1], start.points[2], start.points[3]);
    } else if (start.score >= 0) {
      TryTriangle(start.points[1], start.points[2], start.points[3], -1);
    }
    const int64_t triangleRoot = TriangleBound(0, 0, 0);
    int64_t left = FreeSearch();
    left = std::max(left, clock_->over() ? triangleRoot : TriangleSearch());
    Outcome out;
    out.best = best_;
    out.optimal = !clock_->over();
    out.upperBound = out.optimal ? best_.score : std::max(best_.score, left);
    return out;
  }

 private:
  const Node& N(int32_t i) const { return nodes_[static_cast<size_t>(i)]; }
  bool Leaf(int32_t i) const { return N(i).left < 0; }
  int64_t Km(int32_t i, int32_t j) const { return Hundredths(distance_(i, j)); }
  int64_t Up(int32_t x, int32_t y) const { return Hundredths(distance_.Upper(N(x).box, N(y).box)); }
  int64_t Low(int32_t x, int32_t y) const {
    return Hundredths(distance_.Lower(N(x).box, N(y).box));
  }
  Box PointBox(int32_t i) const {
    const auto k = static_cast<size_t>(i);
    return {track_.lat[k], track_.lat[k], track_.lon[k], track_.lon[k]};
  }

  void Build() {
    const int32_t n = track_.size();
    nodes_.reserve(static_cast<size_t>(2 * (n / kLeafFixes + 1)));
    nodes_.push_back({0, n - 1, -1, -1, {}, 0.0});
    for (size_t i = 0; i < nodes_.size(); ++i) {
      const int32_t lo = nodes_[i].lo, hi = nodes_[i].hi;
      if (hi - lo + 1 <= kLeafFixes) continue;
      const int32_t mid = lo + (hi - lo) / 2;
      nodes_[i].left = static_cast<int32_t>(nodes_.size());
      nodes_.push_back({lo, mid, -1, -1, {}, 0.0});
      nodes_[i].right = static_cast<int32_t>(nodes_.size());
      nodes_.push_back({mid + 1, hi, -1, -1, {}, 0.0});
    }
    // Children come after their parents: boxes are made from the last node up.
    for (size_t i = nodes_.size(); i-- > 0;) {
      Node& node = nodes_[i];
      if (node.left < 0) {
        Box box = PointBox(node.lo);
        for (int32_t k = node.lo + 1; k <= node.hi; ++k) {
          const auto j = static_cast<size_t>(k);
          box.latMin = std::min(box.latMin, track_.lat[j]);
          box.latMax = std::max(box.latMax, track_.lat[j]);
          box.lonMin = std::min(box.lonMin, track_.lon[j]);
          box.lonMax = std::max(box.lonMax, track_.lon[j]);
        }
        node.box = box;
      } else {
        const Box& l = N(node.left).box;
        const Box& r = N(node.right).box;
        node.box = {std::min(l.latMin, r.latMin), std::max(l.latMax, r.latMax),
                    std::min(l.lonMin, r.lonMin), std::max(l.lonMax, r.lonMax)};
      }
      node.size = distance_.Upper(node.box, node.box);
    }
  }

  // The nodes that hold every fix of lo..hi (a leaf may hold more).
  void Cover(int32_t lo, int32_t hi, std::vector<int32_t>* out) const {
    out->clear();
    std::vector<int32_t> stack{0};
    while (!stack.empty()) {
      const int32_t x = stack.back();
      stack.pop_back();
      const Node& node = N(x);
      if (node.hi < lo || node.lo > hi) continue;
      if ((node.lo >= lo && node.hi <= hi) || node.left < 0) {
        out->push_back(x);
      } else {
        stack.push_back(node.left);
        stack.push_back(node.right);
      }
    }
  }

  // The best weight[i] + rounded distance from i to x over the fixes i of
  // from..to that have a weight (not -1), when it beats `floor`; else
  // {-1, -1}. nodeMost holds each node's greatest weight.
  Far Weighted(int32_t x, int32_t from, int32_t to, const std::vector<int64_t>& weight,
               const std::vector<int64_t>& nodeMost, int64_t floor) const {
    Far found;
    const Box at = PointBox(x);
    std::vector<std::pair<int32_t, int64_t>> stack{{0, std::numeric_limits<int64_t>::max()}};
    while (!stack.empty()) {
      const auto [node, up] = stack.back();
      stack.pop_back();
      if (up <= std::max(found.km, floor)) continue;
      const Node& here = N(node);
      if (here.left < 0) {
        for (int32_t i = std::max(here.lo, from); i <= std::min(here.hi, to); ++i) {
          const int64_t w = weight[static_cast<size_t>(i)];
          if (w < 0) continue;
          const int64_t km = w + Km(std::min(i, x), std::max(i, x));
          if (km > found.km && km > floor) found = {km, i};
        }
        continue;
      }
      std::pair<int32_t, int64_t> kids[2];
      int32_t count = 0;
      for (int32_t child : {here.left, here.right}) {
        const int64_t most = nodeMost[static_cast<size_t>(child)];
        if (N(child).hi < from || N(child).lo > to || most < 0) continue;
        kids[count++] = {child, most + Hundredths(distance_.Upper(N(child).box, at))};
      }
      if (count == 2 && kids[0].second > kids[1].second) std::swap(kids[0], kids[1]);
      for (int32_t k = 0; k < count; ++k) stack.push_back(kids[k]);
    }
    return found;
  }

  // Each node's greatest weight (-1 when none of its fixes has one).
  std::vector<int64_t> NodeMost(const std::vector<int64_t>& weight) const {
    std::vector<int64_t> most(nodes_.size(), -1);
    for (size_t i = nodes_.size(); i-- > 0;) {
      const Node& node = nodes_[i];
      if (node.left < 0) {
        for (int32_t k = node.lo; k <= node.hi; ++k) {
          most[i] = std::max(most[i], weight[static_cast<size_t>(k)]);
        }
      } else {
        most[i] =
            std::max(most[static_cast<size_t>(node.left)], most[static_cast<size_t>(node.right)]);
      }
    }
    return most;
  }

  // The most weight[i] + distance(i, x) can be over the fixes i of the nodes
  // that cover from..to, from the nodes' bounds alone.
  int64_t WeightedBound(int32_t x, int32_t from, int32_t to, const std::vector<int64_t>& nodeMost) {
    Cover(from, to, &cover_);
    const Box at = PointBox(x);
    int64_t most = -1;
    for (int32_t node : cover_) {
      const int64_t w = nodeMost[static_cast<size_t>(node)];
      if (w >= 0) most = std::max(most, w + Hundredths(distance_.Upper(N(node).box, at)));
    }
    return most;
  }

  // The least rounded distance between a fix up to a and a fix from c on.
  Closing ClosingOf(int32_t a, int32_t c) {
    if (a >= c) return {0, c, c};
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(c);
    if (const auto found = closings_.find(key); found != closings_.end()) return found->second;
    Closing best{Km(a, c), a, c};
    struct Pair {
      int32_t p, s;
      int64_t low;
    };
    std::vector<Pair> stack{{0, 0, 0}};
    while (!stack.empty()) {
      const Pair pair = stack.back();
      stack.pop_back();
      if (pair.low >= best.km) continue;
      const Node& p = N(pair.p);
      const Node& s = N(pair.s);
      if (p.left < 0 && s.left < 0) {
        for (int32_t i = p.lo; i <= std::min(p.hi, a); ++i) {
          for (int32_t j = std::max(s.lo, c); j <= s.hi; ++j) {
            const int64_t km = Km(i, j);
            if (km < best.km) best = {km, i, j};
          }
        }
        continue;
      }
      // Splits the larger node of the pair (a leaf stays whole).
      const bool splitP = s.left < 0 || (p.left >= 0 && p.size >= s.size);
      Pair kids[2];
      int32_t count = 0;
      for (int32_t child : splitP ? std::array{p.left, p.right} : std::array{s.left, s.right}) {
        const int32_t cp = splitP ? child : pair.p;
        const int32_t cs = splitP ? pair.s : child;
        if (N(cp).lo > a || N(cs).hi < c) continue;
        kids[count++] = {cp, cs, Low(cp, cs)};
      }
      if (count == 2 && kids[0].low < kids[1].low) std::swap(kids[0], kids[1]);
      for (int32_t k = 0; k < count; ++k) stack.push_back(kids[k]);
    }
    if (closings_.size() >= kClosingCacheLimit) closings_.clear();
    closings_.emplace(key, best);
    return best;
  }

  static bool InOrder(const Node& a, const Node& b, const Node& c) {
    return a.lo <= b.hi && b.lo <= c.hi && a.lo <= c.hi;
  }

  // ---- Free flight ----
  //
  // The best free flight through each fix b as its second turnpoint is the
  // best start..a..b (the start farthest before a, then a) plus the best
  // b..c..finish: two searches from b, the second only for what can still
  // beat the best found.

  void FindStartsAndFinishes() {
    const size_t n = static_cast<size_t>(track_.size());
    const std::vector<int64_t> none(n, 0);
    const std::vector<int64_t> noneMost = NodeMost(none);
    before_.resize(n);
    after_.resize(n);
    beforeKm_.resize(n);
    afterKm_.resize(n);
    for (int32_t i = 0; i < track_.size(); ++i) {
      const auto k = static_cast<size_t>(i);
      before_[k] = Weighted(i, 0, i, none, noneMost, -1);
      after_[k] = Weighted(i, i, track_.size() - 1, none, noneMost, -1);
      beforeKm_[k] = std::max<int64_t>(0, before_[k].km);
      afterKm_[k] = std::max<int64_t>(0, after_[k].km);
    }
    if (before_.front().km < 0) before_.front() = {0, 0};
    if (after_.back().km < 0) after_.back() = {0, track_.size() - 1};
    beforeMost_ = NodeMost(beforeKm_);
    afterMost_ = NodeMost(afterKm_);
  }

  void TryFree(int32_t a, int32_t b, int32_t c) {
    const Far& start = before_[static_cast<size_t>(a)];
    const Far& finish = after_[static_cast<size_t>(c)];
    const int64_t legs[4] = {beforeKm_[static_cast<size_t>(a)], Km(a, b), Km(b, c),
                             afterKm_[static_cast<size_t>(c)]};
    const int64_t score = ScoreFree(legs);
    if (score <= best_.score) return;
    best_ = Route{};
    best_.type = SCOREPATH_FREE_FLIGHT;
    best_.score = score;
    const int32_t points[SCOREPATH_ROUTE_POINTS] = {std::max(start.at, 0), a, b, c,
                                                    finish.at < 0 ? c : finish.at};
    std::copy(points, points + SCOREPATH_ROUTE_POINTS, best_.points);
    std::copy(legs, legs + 4, best_.legs);
  }

  // Returns the greatest bound of the second turnpoints left when the clock
  // ran out (-1 when none was left).
  int64_t FreeSearch() {
    const int32_t n = track_.size();
    for (int32_t b = 0; b < n; ++b) {
      const int64_t headBound = WeightedBound(b, 0, b, beforeMost_);
      const int64_t tailBound = WeightedBound(b, b, n - 1, afterMost_);
      if (clock_->Over()) return LeftFree(b);
      if (headBound + tailBound <= best_.score) continue;
      const Far tail = Weighted(b, b, n - 1, afterKm_, afterMost_, best_.score - headBound);
      if (tail.km < 0) continue;
      const Far head = Weighted(b, 0, b, beforeKm_, beforeMost_, best_.score - tail.km);
      if (head.km < 0) continue;
      TryFree(head.at, b, tail.at);
    }
    return -1;
  }

  int64_t LeftFree(int32_t from) {
    int64_t left = -1;
    const int32_t n = track_.size();
    for (int32_t b = from; b < n; ++b) {
      left = std::max(left,
                      WeightedBound(b, 0, b, beforeMost_) + WeightedBound(b, b, n - 1, afterMost_));
    }
    return left;
  }

  // ---- Triangles ----

  int64_t TriangleBound(int32_t a, int32_t b, int32_t c) {
    const int64_t upper[3] = {Up(a, b), Up(b, c), Up(a, c)};
    const int64_t lower[3] = {Low(a, b), Low(b, c), Low(a, c)};
    const int64_t closing = ClosingOf(N(a).hi, N(c).lo).km;
    return TriangleUpperBound(rules_, upper, lower, closing);
  }

  // Scores the triangle a, b, c; `closingAtLeast` (or -1) is a known lower
  // bound of its closing distance that may spare looking for it.
  void TryTriangle(int32_t a, int32_t b, int32_t c, int64_t closingAtLeast) {
    const int64_t legs[3] = {Km(a, b), Km(b, c), Km(a, c)};
    if (closingAtLeast >= 0 &&
        TriangleUpperBound(rules_, legs, legs, closingAtLeast) <= best_.score) {
      return;
    }
    const Closing closing = ClosingOf(a, c);
    const TriangleScore scored = ScoreTriangle(rules_, legs, closing.km);
    if (scored.score <= best_.score) return;
    best_ = Route{};
    best_.type = scored.type;
    best_.score = scored.score;
    const int32_t points[SCOREPATH_ROUTE_POINTS] = {closing.before, a, b, c, closing.after};
    std::copy(points, points + SCOREPATH_ROUTE_POINTS, best_.points);
    std::copy(legs, legs + 3, best_.legs);
    best_.closing = closing.km;
    best_.penalty = scored.penalty;
    best_.multiplier = scored.multiplier;
  }

  void TriangleLeaves(const Branch& branch) {
    const Node& na = N(branch.a);
    const Node& nb = N(branch.b);
    const Node& nc = N(branch.c);
    const int64_t closingAtLeast = ClosingOf(na.hi, nc.lo).km;
    for (int32_t a = na.lo; a <= na.hi; ++a) {
      for (int32_t b = std::max(nb.lo, a); b <= nb.hi; ++b) {
        for (int32_t c = std::max(nc.lo, b); c <= nc.hi; ++c) {
          TryTriangle(a, b, c, closingAtLeast);
        }
      }
    }
  }

  // ---- The search ----

  // Runs the triangles' search to its end or the clock's; returns the
  // greatest bound of the branches it left (-1 for none).
  int64_t TriangleSearch() {
    std::vector<Branch> stack{{0, 0, 0, TriangleBound(0, 0, 0)}};
    while (!stack.empty()) {
      if (clock_->Over()) break;
      const Branch branch = stack.back();
      stack.pop_back();
      if (branch.bound <= best_.score) continue;
      const bool leafA = Leaf(branch.a), leafB = Leaf(branch.b), leafC = Leaf(branch.c);
      if (leafA && leafB && leafC) {
        TriangleLeaves(branch);
        continue;
      }
      // Splits the turnpoint whose node spans the most.
      int32_t role = -1;
      double most = -1.0;
      const int32_t ids[3] = {branch.a, branch.b, branch.c};
      for (int32_t r = 0; r < 3; ++r) {
        if (!Leaf(ids[r]) && N(ids[r]).size > most) {
          most = N(ids[r]).size;
          role = r;
        }
      }
      Branch kids[2];
      int32_t count = 0;
      for (int32_t child : {N(ids[role]).left, N(ids[role]).right}) {
        int32_t next[3] = {branch.a, branch.b, branch.c};
        next[role] = child;
        if (!InOrder(N(next[0]), N(next[1]), N(next[2]))) continue;
        const int64_t bound = TriangleBound(next[0], next[1], next[2]);
        if (bound <= best_.score) continue;
        kids[count++] = {next[0], next[1], next[2], bound};
      }
      // The better child is taken first.
      if (count == 2 && kids[0].bound > kids[1].bound) std::swap(kids[0], kids[1]);
      for (int32_t k = 0; k < count; ++k) stack.push_back(kids[k]);
    }
    int64_t left = -1;
    for (const Branch& branch : stack) left = std::max(left, branch.bound);
    return left;
  }

  const Track& track_;
  Distance distance_;
  const Rules& rules_;
  Clock* clock_;
  std::vector<Node> nodes_;
  std::vector<Far> before_, after_;              // the start before each fix, the finish after it
  std::vector<int64_t> beforeKm_, afterKm_;      // their rounded distances
  std::vector<int64_t> beforeMost_, afterMost_;  // per node: the greatest of those
  std::vector<int32_t> cover_;
  std::unordered_map<uint64_t, Closing> closings_;
  Route best_;
};

template <class Distance>
Outcome Solve(const Track& track, const Rules& rules, Clock* clock) {
  Route start;
  if (track.size() > 2 * kThinnedFixes) {
    const int32_t step = (track.size() + kThinnedFixes - 1) / kThinnedFixes;
    std::vector<int32_t> full;
    const Track thin = Thinned(track, step, &full);
    start = Solve<Distance>(thin, rules, clock).best;
    if (start.score >= 0) {
      for (int32_t& p : start.points) p = full[static_cast<size_t>(p)];
    }
  }
  Search<Distance> search(track, rules, clock);
  return search.Run(start);
}

}  // namespace

Outcome Optimize(const Track& track, const Rules& rules, int32_t distance, double timeLimit) {
  Clock clock(timeLimit);
  return distance == SCOREPATH_GEODESIC ? Solve<GeodesicDistance>(track, rules, &clock)
                                        : Solve<FccDistance>(track, rules, &clock);
}

}  // namespace scorepath

// Branch and bound over a tree of consecutive fixes. A node of the tree is a
// run of fixes with the box it spans; the distances' box bounds (rounded as
// the legs are rounded, which keeps them bounds) say the most any route
// through a node can score. A node whose bound does not beat the best route
// found is dropped; the search ends when none is left, so the best route is
// the optimum. A long track is first solved thinned, and the route found
// there is the one to beat.
//
// The free distance's start and finish hang on its first and last
// turnpoints alone: the start is the fix before the first turnpoint
// farthest from it, the finish the fix after the third farthest from it.
// Each fix's start and finish distances are found first, by node (the fix
// found last bounds the next ones from below); where bounds hold them close
// enough, or the distance is costly, a bound from above stands in until a
// route counts on the fix. The best free flight through a second turnpoint
// b is then the best head (start, first turnpoint a up to b: start
// distance of a plus a..b) plus the best tail (b..c plus finish distance
// of c), two searches that only meet in b. The second turnpoints are
// searched by node too, the candidates of the head and the tail refined as
// the node of b narrows. Besides its box, a node bounds a leg to b through
// a pivot, its fix nearest b's side: on a long straight line the box bound
// is off by the node's length, while the detour through the pivot is nil.
//
// A triangle's closing distance hangs on its first and third turnpoints:
// the least distance between a fix up to the first and a fix from the
// third on. Triangles are searched by node triples. With a triangle to
// beat they are searched first, and the free flight only if coarse bounds
// by node leave it a chance.
#include "optimizer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "distance.h"
#include "rounding.h"

namespace scorepath {

namespace {

// Fixes in a leaf of the tree: the search takes every fix of a leaf, or
// every combination of the fixes of three leaves, at once.
constexpr int32_t kLeafFixes = 8;
// A track of more fixes than kThinFrom is first solved thinned, to about
// kThinnedFixes when it has more than twice as many, else to kCoarseFixes;
// the route found there starts the search of the whole track with a good
// score to beat.
constexpr int32_t kThinFrom = 1000;
constexpr int32_t kThinnedFixes = 1500;
constexpr int32_t kCoarseFixes = 300;
// How many steps of the search pass between looks at the clock.
constexpr int32_t kClockEvery = 64;
// A node whose fixes' start (or finish) distances are bounded to within
// this many hundredths, and this share of them, takes the bound from above
// for each.
constexpr int64_t kCloseEnough = 10;
constexpr int64_t kCloseShare = 100;
// The free flight is first bounded by nodes of this many fixes or more.
constexpr int32_t kCoarseNodeFixes = 64;
// The free flight's candidate nodes are split while they span more than
// this many times the node of the second turnpoints they are bounded for.
constexpr double kSplitShare = 2.0;
// The closing distances kept before the store is emptied (bounds memory).
constexpr size_t kClosingCacheLimit = size_t{1} << 16;
// Rounding a bound to hundredths allows this much (hundredths) for the
// floating-point error of the bound's own sums; far below a hundredth,
// far above that error.
constexpr double kRoundingSlack = 1e-6;

// Bounds beyond this many hundredths (a billion times round the earth)
// bound nothing; they are held at it, so that sums of them stay in range.
constexpr double kNoBoundHundredths = 1e15;

// The most any distance up to `km` (0 or more) rounds to, hundredths; a
// bound too great or not a number is no bound.
int64_t RoundedUp(double km) {
  const double shifted = km * 100.0 + (0.5 + kRoundingSlack);
  return shifted < kNoBoundHundredths ? static_cast<int64_t>(std::max(shifted, 0.0))
                                      : static_cast<int64_t>(kNoBoundHundredths);
}

// The least any distance from `km` on rounds to, hundredths (0 for a bound
// that is not a number).
int64_t RoundedDown(double km) {
  const double shifted = std::min(km * 100.0 + (0.5 - kRoundingSlack), kNoBoundHundredths);
  return shifted > 0.0 ? static_cast<int64_t>(shifted) : 0;
}

// Hundredths(km), sparing its exact tie test unless km is near a tie.
int64_t Rounded(double km) {
  const double shifted = km * 100.0 + 0.5;
  const auto whole = static_cast<int64_t>(shifted);
  const double part = shifted - static_cast<double>(whole);
  if (part > kRoundingSlack && part < 1.0 - kRoundingSlack) return whole;
  return Hundredths(km);
}

// Longer time limits than this (seconds, about 30 years) are no limit: the
// clock's end would not fit its 64-bit nanoseconds.
constexpr double kLongestLimit = 1e9;

class Clock {
 public:
  explicit Clock(double limit)
      : limited_(limit > 0.0 && limit <= kLongestLimit),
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

// A fix and the rounded distance to it, or a bound of it from above while
// not `exact`.
struct Far {
  int64_t km = -1;  // hundredths; -1 not yet known
  int32_t at = -1;
  bool exact = true;
};

// The least distance between a fix up to a first turnpoint and one from a
// third on, and that pair; or, when not `exact`, 0 and a pair no farther
// apart than the closing that changes nothing.
struct Closing {
  int64_t km;  // hundredths
  int32_t before, after;
  bool exact;
};

// A branch of the triangles' search: a node for each turnpoint, its bound,
// and the closing its bound was found with (a lower bound of its own).
struct Branch {
  int32_t a, b, c;
  int64_t bound;
  Closing closing;
};

// A node that may hold a free flight's first or third turnpoint, and the
// most it can add to the score.
struct Candidate {
  int32_t node;
  int64_t bound;
};

// The bound of a candidate replaced by its children.
constexpr int64_t kSplit = std::numeric_limits<int64_t>::min();

bool ByBound(const Candidate& x, const Candidate& y) {
  return x.bound < y.bound;
}

// One half of the free flights through a second turnpoint b: the head
// (the start and the first turnpoint a, a up to b) or the tail (the third
// turnpoint c and the finish, c from b on). A fix's weight is its leg to
// its start (head) or finish (tail). A node's pivot is its fix on b's
// side: its last (head) or its first (tail).
struct Side {
  bool head = true;
  std::vector<int64_t> weight;  // per fix, hundredths
  std::vector<int64_t> most;    // per node: the greatest weight, hundredths
  // Per node, found when first asked (via below 0 until then): the
  // greatest weight + distance to the pivot, and the greatest distance to
  // the pivot, km.
  std::vector<double> via, reach;
  // The search of one b: the nodes left, the best fix found and its value.
  std::vector<Candidate> heap;
  int64_t found = -1;
  int32_t at = -1;
};

template <class Distance>
class Search {
 public:
  Search(const Track& track, const Rules& rules, Clock* clock)
      : track_(track), distance_(track), rules_(rules), clock_(clock) {
    harmless_ = rules.triangleCount > 0 ? std::numeric_limits<int64_t>::max() : 0;
    for (int32_t t = 0; t < rules.triangleCount; ++t) {
      const TypeRule& type = rules.triangles[t];
      mostMultiplier_ = std::max(mostMultiplier_, type.multiplier);
      // A closing up to the type's free closing costs nothing, and up to
      // its floor is always allowed.
      const double harmless =
          type.freeClosingKm > 0.0 ? std::min(type.freeClosingKm, type.closingFloorKm) : 0.0;
      harmless_ = std::min(harmless_, Hundredths(harmless));
    }
    Build();
  }

  // Searches, starting from `start` (a route of this track's fixes, or
  // one with no score) as the one to beat; its start and finish (free
  // flight) or its closing pair (triangle) are found here.
  Outcome Run(const Route& start) {
    int64_t left = -1;
    if (start.score >= 0 && start.type != SCOREPATH_FREE_FLIGHT) {
      // A triangle to beat: the triangles first, then the free flight only
      // if the bounds of its nodes leave it a chance.
      TryTriangle(start.points[1], start.points[2], start.points[3]);
      left = TriangleSearch();
      if (clock_->over()) {
        left = std::max(left, FreeRootBound());
      } else if (!FreeFallsShort()) {
        left = std::max(left, FindAndSearchFree());
      }
    } else {
      Closing rootClosing{-1, -1, -1, false};
      const int64_t triangleRoot = TriangleBound(0, 0, 0, &rootClosing);
      left = FindAndSearchFree(&start);
      left = std::max(left, clock_->over() ? triangleRoot : TriangleSearch());
    }
    if (best_.score < 0) TryFree(0, 0, 0);  // the clock ran out before any route
    Outcome out;
    out.best = best_;
    out.optimal = !clock_->over();
    out.upperBound = out.optimal ? best_.score : std::max(best_.score, left);
    return out;
  }

 private:
  using Box = typename Distance::Box;
  struct Node {
    int32_t lo, hi;       // fixes lo..hi
    int32_t left, right;  // children, -1 for a leaf
    Box box;
    double size;  // the greatest distance within the box, km
  };

  const Node& N(int32_t i) const { return nodes_[static_cast<size_t>(i)]; }
  bool Leaf(int32_t i) const { return N(i).left < 0; }
  int64_t Km(int32_t i, int32_t j) const { return Rounded(distance_(i, j)); }
  // Km(i, j) when it exceeds `floor`; else no more than floor.
  int64_t KmAbove(int32_t i, int32_t j, int64_t floor) const {
    if constexpr (!Distance::kExact) {
      const int64_t most = RoundedUp(distance_.UpperOf(i, j));
      if (most <= floor) return most;
    }
    return Km(i, j);
  }
  // Km(i, j), or where that is costly a bound of it from above.
  int64_t KmAtMost(int32_t i, int32_t j) const {
    if constexpr (Distance::kExact) return Km(i, j);
    return RoundedUp(distance_.UpperOf(i, j));
  }
  // Km(i, j) when it is below `ceiling`; else no less than ceiling.
  int64_t KmBelow(int32_t i, int32_t j, int64_t ceiling) const {
    if constexpr (!Distance::kExact) {
      const int64_t least = RoundedDown(distance_.LowerOf(i, j));
      if (least >= ceiling) return least;
    }
    return Km(i, j);
  }
  int64_t Up(int32_t x, int32_t y) const { return RoundedUp(distance_.Upper(N(x).box, N(y).box)); }
  int64_t Low(int32_t x, int32_t y) const {
    return RoundedDown(distance_.Lower(N(x).box, N(y).box));
  }

  void Build() {
    const int32_t n = track_.size();
    // Halving leaves at least half a leaf's fixes in each leaf.
    nodes_.reserve(static_cast<size_t>(4 * (n / kLeafFixes + 1)));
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
        node.box = distance_.Of(node.lo);
        for (int32_t k = node.lo + 1; k <= node.hi; ++k) {
          node.box = Distance::Join(node.box, distance_.Of(k));
        }
      } else {
        node.box = Distance::Join(N(node.left).box, N(node.right).box);
      }
      node.size = distance_.Upper(node.box, node.box);
    }
  }

  // The least rounded distance between a fix up to a and a fix from c on;
  // unless `exact`, the search may end on a pair no farther apart than the
  // closing that changes nothing (see harmless_): where the track crosses
  // itself over and over, the exact closing costs much and tells no more.
  Closing ClosingOf(int32_t a, int32_t c, bool exact) {
    if (a >= c) return {0, c, c, true};
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(c);
    const auto known = closings_.find(key);
    if (known != closings_.end() && (known->second.exact || !exact)) return known->second;
    Closing best{Km(a, c), a, c, true};
    pairs_.clear();
    pairs_.push_back({0, 0, 0});
    while (!pairs_.empty()) {
      if (!exact && best.km > 0 && best.km <= harmless_) {
        best = {0, best.before, best.after, false};
        break;
      }
      const Pair pair = pairs_.back();
      pairs_.pop_back();
      if (pair.low >= best.km) continue;
      const Node& p = N(pair.p);
      const Node& s = N(pair.s);
      if (p.left < 0 && s.left < 0) {
        for (int32_t i = p.lo; i <= std::min(p.hi, a); ++i) {
          for (int32_t j = std::max(s.lo, c); j <= s.hi; ++j) {
            const int64_t km = KmBelow(i, j, best.km);
            if (km < best.km) best = {km, i, j, true};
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
        const int64_t low = Low(cp, cs);
        if (low < best.km) kids[count++] = {cp, cs, low};
      }
      if (count == 2 && kids[0].low < kids[1].low) std::swap(kids[0], kids[1]);
      for (int32_t k = 0; k < count; ++k) pairs_.push_back(kids[k]);
    }
    if (closings_.size() >= kClosingCacheLimit) closings_.clear();
    closings_.insert_or_assign(key, best);
    return best;
  }

  static bool InOrder(const Node& a, const Node& b, const Node& c) {
    return a.lo <= b.hi && b.lo <= c.hi && a.lo <= c.hi;
  }

  // ---- Free flight ----

  // True when node x holds fixes on the `before` side of some fix of lo..hi.
  static bool Holds(bool before, const Node& x, int32_t lo, int32_t hi) {
    return before ? x.lo <= hi : x.hi >= lo;
  }

  // The farthest fix from x on its `before` side (x included), starting
  // from `known` (such a fix and its rounded distance) and the candidate
  // nodes far_[from..]; by the distances' bounds from above unless `exact`.
  Far Farthest(int32_t x, bool before, Far known, size_t from, bool exact) {
    Far found = known;
    const Box at = distance_.Of(x);
    stack_.clear();
    for (size_t i = from; i < far_.size(); ++i) {
      // A candidate's bound for the node of x holds for x.
      const int32_t node = far_[i].node;
      if (far_[i].bound <= found.km || !Holds(before, N(node), x, x)) continue;
      const int64_t bound = RoundedUp(distance_.Upper(N(node).box, at));
      if (bound > found.km) stack_.push_back({node, bound});
    }
    // The most promising candidate is taken first.
    std::sort(stack_.begin(), stack_.end(), ByBound);
    while (!stack_.empty()) {
      const Candidate top = stack_.back();
      stack_.pop_back();
      if (top.bound <= found.km) continue;
      const Node& here = N(top.node);
      if (here.left < 0) {
        const int32_t lo = before ? here.lo : std::max(here.lo, x);
        const int32_t hi = before ? std::min(here.hi, x) : here.hi;
        for (int32_t i = lo; i <= hi; ++i) {
          const int64_t km = exact ? KmAbove(i, x, found.km) : KmAtMost(i, x);
          if (km > found.km) found = {km, i, exact};
        }
        continue;
      }
      Candidate kids[2];
      int32_t count = 0;
      for (int32_t child : {here.left, here.right}) {
        if (!Holds(before, N(child), x, x)) continue;
        const int64_t bound = RoundedUp(distance_.Upper(N(child).box, at));
        if (bound > found.km) kids[count++] = {child, bound};
      }
      if (count == 2 && kids[0].bound > kids[1].bound) std::swap(kids[0], kids[1]);
      for (int32_t k = 0; k < count; ++k) stack_.push_back(kids[k]);
    }
    return found;
  }

  // The farthest fix on the `before` side of each fix of node y, into
  // *out, with the candidate nodes far_[from..] bounded for y. The fixes
  // are taken from the far side in, so that the fix last found (`known_`)
  // lies on that side of all of y and bounds their answers from below.
  void FarthestOf(int32_t y, bool before, size_t from, std::vector<Far>* out) {
    const Node& here = N(y);
    RefineFar(here, before, from);
    // When the node's bounds hold its fixes' distances close enough (where
    // the distance is cheap: the costly one is bounded fix by fix), or the
    // clock has run out, the bound from above stands for each fix, settled
    // as it is asked for.
    const int64_t floor = FarFloor(here);
    int64_t upper = floor;
    for (size_t i = from; i < far_.size(); ++i) upper = std::max(upper, far_[i].bound);
    if ((Distance::kExact && upper - floor <= std::min(kCloseEnough, upper / kCloseShare)) ||
        clock_->Over()) {
      for (int32_t x = here.lo; x <= here.hi; ++x) {
        (*out)[static_cast<size_t>(x)] = Far{upper, known_, false};
      }
    } else if (here.left < 0) {
      const int32_t first = before ? here.lo : here.hi, step = before ? 1 : -1;
      for (int32_t x = first; x >= here.lo && x <= here.hi; x += step) {
        const Far known = known_ < 0 ? Far{0, x, true} : Far{KmAtMost(known_, x), known_, false};
        Far found = Farthest(x, before, known, from, false);
        found.exact = Distance::kExact;
        (*out)[static_cast<size_t>(x)] = found;
        known_ = found.at;
      }
    } else {
      for (int32_t child :
           before ? std::array{here.left, here.right} : std::array{here.right, here.left}) {
        const size_t start = far_.size();
        NarrowFar(before, from, start, N(child));
        FarthestOf(child, before, start, out);
        far_.resize(start);
      }
    }
    far_.resize(from);
  }

  // The least distance from the fix last found to a fix of `here`, which
  // no fix of it has a farther start (or finish) than.
  int64_t FarFloor(const Node& here) const {
    return known_ < 0 ? 0 : RoundedDown(distance_.Lower(distance_.Of(known_), here.box));
  }

  // Drops the candidates far_[from..], bounded for `here`, that reach no
  // farther than FarFloor, and splits those larger than `here`.
  void RefineFar(const Node& here, bool before, size_t from) {
    for (;;) {
      DropUpTo(&far_, from, FarFloor(here));
      bool split = false;
      const size_t end = far_.size();
      for (size_t i = from; i < end; ++i) {
        const Node& node = N(far_[i].node);
        if (node.left < 0 || node.size <= here.size) continue;
        for (int32_t child : {node.left, node.right}) {
          if (Holds(before, N(child), here.lo, here.hi)) {
            far_.push_back({child, RoundedUp(distance_.Upper(N(child).box, here.box))});
          }
        }
        far_[i].bound = kSplit;
        split = true;
      }
      if (!split) break;
      DropUpTo(&far_, from, kSplit);
    }
  }

  // Appends the candidates of far_[from..end) that hold fixes on the
  // `before` side of node `to`, bounded for it.
  void NarrowFar(bool before, size_t from, size_t end, const Node& to) {
    for (size_t i = from; i < end; ++i) {
      const int32_t x = far_[i].node;
      if (Holds(before, N(x), to.lo, to.hi)) {
        far_.push_back({x, RoundedUp(distance_.Upper(N(x).box, to.box))});
      }
    }
  }

  // A bound from above of the start (before) or finish distance of every
  // fix of node y, into (*most)[y], by nodes down to kCoarseNodeFixes
  // fixes, with the candidates far_[from..] bounded for y.
  void FarthestBound(int32_t y, bool before, size_t from, std::vector<int64_t>* most) {
    const Node& here = N(y);
    RefineFar(here, before, from);
    int64_t bound = FarFloor(here);
    if (here.left < 0 || here.hi - here.lo + 1 <= kCoarseNodeFixes) {
      int32_t farthest = -1;
      for (size_t i = from; i < far_.size(); ++i) {
        if (far_[i].bound <= bound) continue;
        bound = far_[i].bound;
        farthest = far_[i].node;
      }
      // A fix of the most promising node, on the `before` side of every
      // node taken after this one, for their floors.
      if (farthest >= 0) known_ = before ? N(farthest).lo : N(farthest).hi;
    } else {
      for (int32_t child :
           before ? std::array{here.left, here.right} : std::array{here.right, here.left}) {
        const size_t start = far_.size();
        NarrowFar(before, from, start, N(child));
        FarthestBound(child, before, start, most);
        far_.resize(start);
        bound = std::max(bound, (*most)[static_cast<size_t>(child)]);
      }
    }
    (*most)[static_cast<size_t>(y)] = bound;
    far_.resize(from);
  }

  // True when no free flight can beat the best route, by bounds of the
  // start and finish distances by node and the nodes' boxes alone.
  bool FreeFallsShort() {
    for (Side* side : {&head_, &tail_}) {
      side->head = side == &head_;
      side->most.assign(nodes_.size(), -1);
      far_.assign(1, {0, RoundedUp(N(0).size)});
      known_ = -1;
      FarthestBound(0, side->head, 0, &side->most);
      // Below the coarse nodes a node's bound is its parent's (parents
      // come first).
      for (size_t i = 0; i < nodes_.size(); ++i) {
        for (int32_t child : {nodes_[i].left, nodes_[i].right}) {
          if (child >= 0 && side->most[static_cast<size_t>(child)] < 0) {
            side->most[static_cast<size_t>(child)] = side->most[i];
          }
        }
      }
    }
    coarse_ = true;
    fallsShort_ = true;
    heads_.clear();
    tails_.clear();
    heads_.push_back({0, BoundOf(&head_, 0, N(0).box, kSplit)});
    tails_.push_back({0, BoundOf(&tail_, 0, N(0).box, kSplit)});
    Visit(0, 0, 0);
    coarse_ = false;
    return fallsShort_;
  }

  // Each fix's farthest fix before it (start) and after it (finish), and
  // their rounded distances; where the distance is costly, or the bounds
  // of a leaf close enough, by bounds from above, settled as they are
  // asked for.
  void FindStartsAndFinishes() {
    const int32_t n = track_.size();
    // A fix the clock leaves without its start or finish has it settled
    // when a route asks for it.
    before_.assign(static_cast<size_t>(n), Far{-1, -1, false});
    after_.assign(static_cast<size_t>(n), Far{-1, -1, false});
    for (bool before : {true, false}) {
      far_.assign(1, {0, RoundedUp(N(0).size)});
      known_ = -1;
      FarthestOf(0, before, 0, before ? &before_ : &after_);
    }
    head_.head = true;
    tail_.head = false;
    head_.weight.resize(static_cast<size_t>(n));
    tail_.weight.resize(static_cast<size_t>(n));
    for (size_t k = 0; k < static_cast<size_t>(n); ++k) {
      head_.weight[k] = before_[k].km;
      tail_.weight[k] = after_[k].km;
    }
    Prepare(&head_);
    Prepare(&tail_);
  }

  // Fix x's start (before) or finish, settled.
  const Far& Settled(bool before, int32_t x) {
    Far& far = (before ? before_ : after_)[static_cast<size_t>(x)];
    if (!far.exact) {
      // The farthest by the distances' bounds from above first, as a close
      // guess for the exact search.
      far_.assign(1, {0, RoundedUp(N(0).size)});
      Far found = far.at >= 0 ? Far{KmAtMost(far.at, x), far.at, false} : Far{0, x, true};
      found = Farthest(x, before, found, 0, Distance::kExact);
      if constexpr (!Distance::kExact) {
        found = Farthest(x, before, {Km(found.at, x), found.at, true}, 0, true);
      }
      far = {found.km, found.at, true};
    }
    return far;
  }

  // Each node's greatest weight.
  void Prepare(Side* side) const {
    side->most.assign(nodes_.size(), -1);
    side->via.assign(nodes_.size(), -1.0);
    side->reach.assign(nodes_.size(), 0.0);
    for (size_t i = nodes_.size(); i-- > 0;) {
      const Node& node = nodes_[i];
      if (node.left >= 0) {
        side->most[i] = std::max(side->most[static_cast<size_t>(node.left)],
                                 side->most[static_cast<size_t>(node.right)]);
        continue;
      }
      for (int32_t k = node.lo; k <= node.hi; ++k) {
        side->most[i] = std::max(side->most[i], side->weight[static_cast<size_t>(k)]);
      }
    }
  }

  // Node x's greatest weight + distance to its pivot, and greatest
  // distance to it.
  void FindReach(Side* side, int32_t x) const {
    const Node& node = N(x);
    const int32_t pivot = side->head ? node.hi : node.lo;
    double via = 0.0, reach = 0.0;
    for (int32_t k = node.lo; k <= node.hi; ++k) {
      const double km = distance_.UpperOf(k, pivot);
      via = std::max(via, FromHundredths(side->weight[static_cast<size_t>(k)]) + km);
      reach = std::max(reach, km);
    }
    side->via[static_cast<size_t>(x)] = via;
    side->reach[static_cast<size_t>(x)] = reach;
  }

  // The most a fix of node x adds to a free flight through a second
  // turnpoint in box `to`: its weight and its leg to the turnpoint, by the
  // node's box or, when that is above `floor`, through its pivot,
  // whichever is less.
  int64_t BoundOf(Side* side, int32_t x, const Box& to, int64_t floor) const {
    const Node& node = N(x);
    const auto k = static_cast<size_t>(x);
    int64_t bound = side->most[k] + RoundedUp(distance_.Upper(node.box, to));
    if (bound <= floor || coarse_) return bound;
    const Box pivot = distance_.Of(side->head ? node.hi : node.lo);
    const Stretch stretch = distance_.Via(node.box, pivot, to);
    if (std::isfinite(stretch.toPivot) && std::isfinite(stretch.fromPivot)) {
      if (side->via[k] < 0.0) FindReach(side, x);
      const double via = side->via[k] + std::max(0.0, stretch.toPivot - 1.0) * side->reach[k] +
                         stretch.fromPivot * distance_.Upper(pivot, to);
      // Compared before rounding: near the poles the stretch can be vast.
      if (via < FromHundredths(bound)) bound = std::min(bound, RoundedUp(via));
    }
    return bound;
  }

  // True when node x holds fixes that can be the side's turnpoint for a
  // second turnpoint in lo..hi.
  static bool Reaches(const Side& side, const Node& x, int32_t lo, int32_t hi) {
    return side.head ? x.lo <= hi : x.hi >= lo;
  }

  void TryFree(int32_t a, int32_t b, int32_t c) {
    const Far start = Settled(true, a);
    const Far finish = Settled(false, c);
    const int64_t legs[4] = {start.km, Km(a, b), Km(b, c), finish.km};
    const int64_t score = ScoreFree(legs);
    if (score <= best_.score) return;
    best_ = Route{};
    best_.type = SCOREPATH_FREE_FLIGHT;
    best_.score = score;
    const int32_t points[SCOREPATH_ROUTE_POINTS] = {start.at, a, b, c, finish.at};
    std::copy(points, points + SCOREPATH_ROUTE_POINTS, best_.points);
    std::copy(legs, legs + 4, best_.legs);
  }

  static int64_t MostOf(const std::vector<Candidate>& list, size_t from) {
    int64_t most = -1;
    for (size_t i = from; i < list.size(); ++i) most = std::max(most, list[i].bound);
    return most;
  }

  // Drops the candidates of list[from..] that cannot reach above `floor`.
  static void DropUpTo(std::vector<Candidate>* list, size_t from, int64_t floor) {
    const auto kept = std::remove_if(list->begin() + static_cast<std::ptrdiff_t>(from), list->end(),
                                     [&](const Candidate& c) { return c.bound <= floor; });
    list->erase(kept, list->end());
  }

  // Replaces the candidates of list[from..] larger than `size` by their
  // children, bounded for box `to` (see BoundOf for `floor`); false when
  // none was.
  bool SplitLarger(Side* side, std::vector<Candidate>* list, size_t from, double size,
                   const Node& to, int64_t floor) {
    bool split = false;
    const size_t end = list->size();
    for (size_t i = from; i < end; ++i) {
      const Node& node = N((*list)[i].node);
      if (node.left < 0 || node.size <= kSplitShare * size) continue;
      for (int32_t child : {node.left, node.right}) {
        if (Reaches(*side, N(child), to.lo, to.hi)) {
          list->push_back({child, BoundOf(side, child, to.box, floor)});
        }
      }
      (*list)[i].bound = kSplit;  // dropped by the caller
      split = true;
    }
    return split;
  }

  // Appends the candidates of list[from..end) that reach node `to`,
  // bounded for it (see BoundOf for `floor`); returns their greatest bound.
  int64_t Narrow(Side* side, std::vector<Candidate>* list, size_t from, size_t end, const Node& to,
                 int64_t floor) {
    int64_t most = -1;
    for (size_t i = from; i < end; ++i) {
      const int32_t x = (*list)[i].node;
      if (!Reaches(*side, N(x), to.lo, to.hi)) continue;
      const int64_t bound = BoundOf(side, x, to.box, floor);
      list->push_back({x, bound});
      most = std::max(most, bound);
    }
    return most;
  }

  // Searches the second turnpoints of node y. The candidates of the head
  // are heads_[headFrom..], those of the tail tails_[tailFrom..], bounded
  // for y; both lists are left as they were found.
  void Visit(int32_t y, size_t headFrom, size_t tailFrom) {
    const Node& here = N(y);
    while (!coarse_ || fallsShort_) {
      const int64_t headMost = MostOf(heads_, headFrom);
      const int64_t tailMost = MostOf(tails_, tailFrom);
      if (headMost < 0 || tailMost < 0 || headMost + tailMost <= best_.score) break;
      // The coarse search is short, and settles nothing unless it ends.
      if (!coarse_ && clock_->Over()) {
        left_ = std::max(left_, headMost + tailMost);
        break;
      }
      const int64_t headFloor = best_.score - tailMost, tailFloor = best_.score - headMost;
      DropUpTo(&heads_, headFrom, headFloor);
      DropUpTo(&tails_, tailFrom, tailFloor);
      const bool split = SplitLarger(&head_, &heads_, headFrom, here.size, here, headFloor) |
                         SplitLarger(&tail_, &tails_, tailFrom, here.size, here, tailFloor);
      if (split) {
        DropUpTo(&heads_, headFrom, kSplit);
        DropUpTo(&tails_, tailFrom, kSplit);
        continue;
      }
      if (coarse_ && (here.left < 0 || here.hi - here.lo + 1 <= kCoarseNodeFixes)) {
        fallsShort_ = false;  // the coarse bounds cannot settle it
        break;
      }
      if (here.left < 0) {
        for (int32_t b = here.lo; b <= here.hi && !clock_->over(); ++b) {
          SearchThrough(b, headFrom, tailFrom, headMost, tailMost);
        }
        break;
      }
      // Both children's candidates are listed, the more promising child's
      // last, as it is searched first and the lists are stacks.
      const size_t headEnd = heads_.size(), tailEnd = tails_.size();
      const Node& left = N(here.left);
      const Node& right = N(here.right);
      const int64_t leftMost = Narrow(&head_, &heads_, headFrom, headEnd, left, headFloor) +
                               Narrow(&tail_, &tails_, tailFrom, tailEnd, left, tailFloor);
      const size_t headMid = heads_.size(), tailMid = tails_.size();
      const int64_t rightMost = Narrow(&head_, &heads_, headFrom, headEnd, right, headFloor) +
                                Narrow(&tail_, &tails_, tailFrom, tailEnd, right, tailFloor);
      size_t headFirst = headMid, tailFirst = tailMid;  // where the first child's lists start
      int32_t first = here.right, second = here.left;
      if (leftMost >= rightMost) {
        headFirst = headEnd + (heads_.size() - headMid);
        tailFirst = tailEnd + (tails_.size() - tailMid);
        std::rotate(heads_.begin() + static_cast<std::ptrdiff_t>(headEnd),
                    heads_.begin() + static_cast<std::ptrdiff_t>(headMid), heads_.end());
        std::rotate(tails_.begin() + static_cast<std::ptrdiff_t>(tailEnd),
                    tails_.begin() + static_cast<std::ptrdiff_t>(tailMid), tails_.end());
        std::swap(first, second);
      }
      Visit(first, headFirst, tailFirst);
      Visit(second, headEnd, tailEnd);
      break;
    }
    heads_.resize(std::min(heads_.size(), headFrom));
    tails_.resize(std::min(tails_.size(), tailFrom));
  }

  // Loads a side's search of b from its candidates list[from..].
  void Start(Side* side, const std::vector<Candidate>& list, size_t from, int32_t b, const Box& at,
             int64_t floor) {
    side->heap.clear();
    side->found = -1;
    side->at = -1;
    for (size_t i = from; i < list.size(); ++i) {
      const int32_t x = list[i].node;
      if (!Reaches(*side, N(x), b, b)) continue;
      const int64_t bound = BoundOf(side, x, at, floor);
      if (bound > floor) side->heap.push_back({x, bound});
    }
    std::make_heap(side->heap.begin(), side->heap.end(), ByBound);
  }

  static int64_t TopOf(const Side& side) {
    return side.heap.empty() ? -1 : side.heap.front().bound;
  }

  // Takes the side's most promising node: a leaf's fixes are scored, a
  // node's children bounded. Values up to `floor` cannot make a better
  // route and are dropped.
  void Expand(Side* side, int32_t b, const Box& at, int64_t floor) {
    std::pop_heap(side->heap.begin(), side->heap.end(), ByBound);
    const Candidate top = side->heap.back();
    side->heap.pop_back();
    if (top.bound <= floor) return;
    const Node& node = N(top.node);
    if (node.left < 0) {
      const int32_t lo = side->head ? node.lo : std::max(node.lo, b);
      const int32_t hi = side->head ? std::min(node.hi, b) : node.hi;
      for (int32_t i = lo; i <= hi; ++i) {
        // The weight may be a bound from above, settled when it counts.
        const int64_t most = std::max(side->found, floor);
        const int64_t km = KmAbove(i, b, most - side->weight[static_cast<size_t>(i)]);
        if (side->weight[static_cast<size_t>(i)] + km <= most) continue;
        const int64_t value = Settled(side->head, i).km + km;
        if (value > most) {
          side->found = value;
          side->at = i;
        }
      }
      return;
    }
    for (int32_t child : {node.left, node.right}) {
      if (!Reaches(*side, N(child), b, b)) continue;
      const int64_t bound = BoundOf(side, child, at, floor);
      if (bound > floor) {
        side->heap.push_back({child, bound});
        std::push_heap(side->heap.begin(), side->heap.end(), ByBound);
      }
    }
  }

  // The best free flights through b, from the candidates of its leaf and
  // their greatest bounds.
  void SearchThrough(int32_t b, size_t headFrom, size_t tailFrom, int64_t headBound,
                     int64_t tailBound) {
    const Box at = distance_.Of(b);
    Start(&head_, heads_, headFrom, b, at, best_.score - tailBound);
    Start(&tail_, tails_, tailFrom, b, at, best_.score - headBound);
    for (;;) {
      if (head_.found >= 0 && tail_.found >= 0 && head_.found + tail_.found > best_.score) {
        TryFree(head_.at, b, tail_.at);
      }
      const int64_t headMost = std::max(head_.found, TopOf(head_));
      const int64_t tailMost = std::max(tail_.found, TopOf(tail_));
      if (headMost < 0 || tailMost < 0 || headMost + tailMost <= best_.score) return;
      if (clock_->Over()) {
        left_ = std::max(left_, headBound + tailBound);
        return;
      }
      // The side whose bound is furthest above what it has found is taken.
      const int64_t headGap = TopOf(head_) - std::max<int64_t>(head_.found, 0);
      const int64_t tailGap = TopOf(tail_) - std::max<int64_t>(tail_.found, 0);
      const bool headOpen = TopOf(head_) > head_.found, tailOpen = TopOf(tail_) > tail_.found;
      if (!headOpen && !tailOpen) return;
      if (headOpen && (!tailOpen || headGap >= tailGap)) {
        Expand(&head_, b, at, best_.score - tailMost);
      } else {
        Expand(&tail_, b, at, best_.score - headMost);
      }
    }
  }

  // The most any free flight can score: four legs, none longer than the
  // whole track's box allows.
  int64_t FreeRootBound() const { return 4 * RoundedUp(N(0).size); }

  // Finds the starts and finishes, offers `start` (a free flight, when
  // given) and searches the free flights; returns the greatest bound the
  // clock left (-1 for none).
  int64_t FindAndSearchFree(const Route* start = nullptr) {
    FindStartsAndFinishes();
    if (start && start->score >= 0) TryFree(start->points[1], start->points[2], start->points[3]);
    return clock_->over() ? FreeRootBound() : FreeSearch();
  }

  // Returns the greatest bound of the second turnpoints left when the
  // clock ran out (-1 when none was left).
  int64_t FreeSearch() {
    left_ = -1;
    heads_.clear();
    tails_.clear();
    heads_.push_back({0, BoundOf(&head_, 0, N(0).box, kSplit)});
    tails_.push_back({0, BoundOf(&tail_, 0, N(0).box, kSplit)});
    Visit(0, 0, 0);
    return left_;
  }

  // ---- Triangles ----

  // The most a triangle of legs up to `upper` can score: its whole
  // distance at the best multiplier.
  int64_t MostScore(const int64_t upper[3]) const {
    return RoundedUp(DistanceKm(upper, 3) * mostMultiplier_);
  }

  // The most a triangle of nodes a, b, c can score. *closing is the
  // closing of the parent branch (or none, km -1): a pair of fixes it
  // still holds gives the same closing, else it is a lower bound (fewer
  // fixes close no nearer), and the branch's own is looked for only when
  // that bound does not settle it. *closing becomes what was found.
  int64_t TriangleBound(int32_t a, int32_t b, int32_t c, Closing* closing) {
    const int64_t upper[3] = {Up(a, b), Up(b, c), Up(a, c)};
    // Most branches fall short of the best route whatever their closing.
    const int64_t most = MostScore(upper);
    if (most <= best_.score) return most;
    const int64_t lower[3] = {Low(a, b), Low(b, c), Low(a, c)};
    const int32_t lastA = N(a).hi, firstC = N(c).lo;
    // A pair still held gives the same closing, or one that changes nothing.
    const bool holds = closing->km >= 0 && closing->before <= lastA && closing->after >= firstC;
    if (!holds) {
      if (closing->km >= 0) {
        const int64_t bound = TriangleUpperBound(rules_, upper, lower, closing->km);
        if (bound <= best_.score) return bound;
      }
      *closing = ClosingOf(lastA, firstC, false);
    }
    return TriangleUpperBound(rules_, upper, lower, closing->km);
  }

  // Scores the triangle a, b, c of rounded legs; `closingAtLeast` (or -1)
  // is a known lower bound of its closing distance that may spare looking
  // for it.
  void TryTriangle(int32_t a, int32_t b, int32_t c, const int64_t legs[3], int64_t closingAtLeast) {
    if (closingAtLeast >= 0 &&
        TriangleUpperBound(rules_, legs, legs, closingAtLeast) <= best_.score) {
      return;
    }
    const Closing closing = ClosingOf(a, c, true);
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

  void TryTriangle(int32_t a, int32_t b, int32_t c) {
    const int64_t legs[3] = {Km(a, b), Km(b, c), Km(a, c)};
    TryTriangle(a, b, c, legs, -1);
  }

  // The rounded distances between the fixes of two leaves (a fix of the
  // first up to one of the second), each bounded first and computed when
  // asked.
  class LeafPairs {
   public:
    LeafPairs(const Search& search, const Node& from, const Node& to)
        : search_(search), from_(from.lo), to_(to.lo) {
      for (int32_t i = from.lo; i <= from.hi; ++i) {
        for (int32_t j = std::max(to.lo, i); j <= to.hi; ++j) {
          const size_t k = Index(i, j);
          if constexpr (Distance::kExact) {
            exact_[k] = upper_[k] = lower_[k] = search.Km(i, j);
          } else {
            upper_[k] = RoundedUp(search.distance_.UpperOf(i, j));
            lower_[k] = RoundedDown(search.distance_.LowerOf(i, j));
            exact_[k] = -1;
          }
        }
      }
    }
    int64_t Upper(int32_t i, int32_t j) const { return upper_[Index(i, j)]; }
    int64_t Lower(int32_t i, int32_t j) const { return lower_[Index(i, j)]; }
    int64_t Exact(int32_t i, int32_t j) {
      int64_t& km = exact_[Index(i, j)];
      if (km < 0) km = search_.Km(i, j);
      return km;
    }

   private:
    size_t Index(int32_t i, int32_t j) const {
      return static_cast<size_t>((i - from_) * kLeafFixes + (j - to_));
    }
    const Search& search_;
    int32_t from_, to_;
    std::array<int64_t, kLeafFixes * kLeafFixes> upper_{}, lower_{}, exact_{};
  };

  // The greatest and least of a leg over a range of fixes.
  struct Span {
    int64_t most = -1, least = std::numeric_limits<int64_t>::max();
    void Add(int64_t upper, int64_t lower) {
      most = std::max(most, upper);
      least = std::min(least, lower);
    }
  };

  // Whether any triangle of legs within these spans can beat the best.
  bool CanBeat(const Span& ab, const Span& bc, const Span& ac, int64_t closingAtLeast) const {
    if (ab.most < 0 || bc.most < 0 || ac.most < 0) return false;
    const int64_t upper[3] = {ab.most, bc.most, ac.most};
    if (MostScore(upper) <= best_.score) return false;
    const int64_t lower[3] = {ab.least, bc.least, ac.least};
    return TriangleUpperBound(rules_, upper, lower, closingAtLeast) > best_.score;
  }

  // Every triangle of three leaves, the first turnpoint and then the
  // second fixed in turn while the bound of what is left can beat the best.
  void TriangleLeaves(const Branch& branch) {
    const Node& na = N(branch.a);
    const Node& nb = N(branch.b);
    const Node& nc = N(branch.c);
    const int64_t closingAtLeast = branch.closing.km;
    LeafPairs ab(*this, na, nb), bc(*this, nb, nc), ac(*this, na, nc);
    for (int32_t a = na.lo; a <= na.hi; ++a) {
      Span abSpan, bcSpan, acSpan;
      for (int32_t c = std::max(nc.lo, a); c <= nc.hi; ++c)
        acSpan.Add(ac.Upper(a, c), ac.Lower(a, c));
      for (int32_t b = std::max(nb.lo, a); b <= nb.hi; ++b) {
        abSpan.Add(ab.Upper(a, b), ab.Lower(a, b));
        for (int32_t c = std::max(nc.lo, b); c <= nc.hi; ++c) {
          bcSpan.Add(bc.Upper(b, c), bc.Lower(b, c));
        }
      }
      if (!CanBeat(abSpan, bcSpan, acSpan, closingAtLeast)) continue;
      for (int32_t b = std::max(nb.lo, a); b <= nb.hi; ++b) {
        Span abOne, bcOne, acOne;
        abOne.Add(ab.Upper(a, b), ab.Lower(a, b));
        for (int32_t c = std::max(nc.lo, b); c <= nc.hi; ++c) {
          bcOne.Add(bc.Upper(b, c), bc.Lower(b, c));
          acOne.Add(ac.Upper(a, c), ac.Lower(a, c));
        }
        if (!CanBeat(abOne, bcOne, acOne, closingAtLeast)) continue;
        for (int32_t c = std::max(nc.lo, b); c <= nc.hi; ++c) {
          const int64_t upper[3] = {ab.Upper(a, b), bc.Upper(b, c), ac.Upper(a, c)};
          if (MostScore(upper) <= best_.score) continue;
          const int64_t legs[3] = {ab.Exact(a, b), bc.Exact(b, c), ac.Exact(a, c)};
          TryTriangle(a, b, c, legs, closingAtLeast);
        }
      }
    }
  }

  // Runs the triangles' search to its end or the clock's; returns the
  // greatest bound of the branches it left (-1 for none).
  int64_t TriangleSearch() {
    Closing rootClosing{-1, -1, -1, false};
    const int64_t rootBound = TriangleBound(0, 0, 0, &rootClosing);
    std::vector<Branch> stack{{0, 0, 0, rootBound, rootClosing}};
    while (!stack.empty()) {
      if (clock_->Over()) break;
      const Branch branch = stack.back();
      stack.pop_back();
      if (branch.bound <= best_.score) continue;
      const bool leafA = Leaf(branch.a), leafB = Leaf(branch.b), leafC = Leaf(branch.c);
      if (leafA && leafB && leafC) {
        Branch exact = branch;
        if (exact.closing.km < 0 || exact.closing.before > N(branch.a).hi ||
            exact.closing.after < N(branch.c).lo) {
          exact.closing = ClosingOf(N(branch.a).hi, N(branch.c).lo, false);
        }
        TriangleLeaves(exact);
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
        Closing closing = branch.closing;
        const int64_t bound = TriangleBound(next[0], next[1], next[2], &closing);
        if (bound <= best_.score) continue;
        kids[count++] = {next[0], next[1], next[2], bound, closing};
      }
      // The better child is taken first.
      if (count == 2 && kids[0].bound > kids[1].bound) std::swap(kids[0], kids[1]);
      for (int32_t k = 0; k < count; ++k) stack.push_back(kids[k]);
    }
    int64_t left = -1;
    for (const Branch& branch : stack) left = std::max(left, branch.bound);
    return left;
  }

  struct Pair {
    int32_t p, s;
    int64_t low;
  };

  const Track& track_;
  Distance distance_;
  const Rules& rules_;
  Clock* clock_;
  double mostMultiplier_ = 1.0;
  // The longest closing that scores every triangle as a closing of 0 does,
  // hundredths.
  int64_t harmless_ = 0;
  std::vector<Node> nodes_;
  std::vector<Far> before_, after_;  // the start before each fix, the finish after it
  Side head_, tail_;
  std::vector<Candidate> heads_, tails_;  // the free flight's candidates, by node of b
  int64_t left_ = -1;                     // the free flight's bound left by the clock
  // The free flight searched by coarse bounds alone (FreeFallsShort), and
  // whether it fell short of the best route so far.
  bool coarse_ = false, fallsShort_ = false;
  std::vector<Candidate> far_, stack_;  // the farthest fixes' candidates and search
  int32_t known_ = -1;                  // the fix the farthest search found last
  std::vector<Pair> pairs_;
  std::unordered_map<uint64_t, Closing> closings_;
  Route best_;
};

template <class Distance>
Outcome Solve(const Track& track, const Rules& rules, Clock* clock) {
  Route start;
  if (track.size() > kThinFrom) {
    const int32_t target = track.size() > 2 * kThinnedFixes ? kThinnedFixes : kCoarseFixes;
    const int32_t step = (track.size() + target - 1) / target;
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

template <class Distance>
Outcome SolveFrom(const Track& track, const Rules& rules, Clock* clock, const Route& start) {
  Search<Distance> search(track, rules, clock);
  return search.Run(start);
}

}  // namespace

Outcome Optimize(const Track& track, const Rules& rules, int32_t distance, double timeLimit) {
  Clock clock(timeLimit);
  return distance == SCOREPATH_GEODESIC ? Solve<GeodesicDistance>(track, rules, &clock)
                                        : Solve<FccDistance>(track, rules, &clock);
}

Outcome OptimizeFrom(const Track& track, const Rules& rules, int32_t distance, double timeLimit,
                     const Route& start) {
  Clock clock(timeLimit);
  return distance == SCOREPATH_GEODESIC ? SolveFrom<GeodesicDistance>(track, rules, &clock, start)
                                        : SolveFrom<FccDistance>(track, rules, &clock, start);
}

}  // namespace scorepath

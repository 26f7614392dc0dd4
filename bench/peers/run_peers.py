#!/usr/bin/env python3
"""Runs the layered circuit of bench/layered_circuit.h on Icarus Verilog, Verilator
and tronivex-sim at the same N and prints, for each: build time, load (start-up)
time, cycles per second, ns per gate evaluation and the time from the circuit file
to 1,000 cycles (build + load + run). Then checks that all of them, and a small
reference model in this script, agree on the levels of two groups of gates after
the long run: a row halfway down (one the source's toggling has reached) and the
last 64 gates. Run by hand (the Verilator build takes minutes at 100k):

    python3 bench/peers/run_peers.py --sim build-perf/tronivex-sim --gates 10000

Installs the Debian packages iverilog and verilator with apt-get when missing.

The circuit: N gates in rows of 64; gate (r, c) reads the previous row's outputs
at c and c + 1 (wrapping), row 0 reads a source that toggles every cycle; kinds
XOR, XOR, NOT, AND repeating, shifted by one per row. Unit delay: every gate is a
register updated on the clock from what its inputs held before the edge. The
source is what our project uses, a NOT gate reading its own output, so in Verilog
`src <= ~src`. Everything starts low. Keep kind_of, inputs_of and
tronivex_project in step with KindOf, InputA/InputB and LayeredProject in
bench/layered_circuit.h."""
import argparse, os, shutil, subprocess, sys, tempfile, time

ROW = 64


def kind_of(i):
    return ("XOR", "XOR", "NOT", "AND")[(i + i // ROW) % 4]


def inputs_of(i):
    """Gate indexes read by gate i, -1 for the source."""
    if i < ROW:
        return -1, -1
    r, c = divmod(i, ROW)
    return (r - 1) * ROW + c, (r - 1) * ROW + (c + 1) % ROW


def last_gates(n):
    """The last min(64, n) gates: every gate feeds one of them (see verilog_module)."""
    return list(range(max(0, n - ROW), n))


def middle_row(n, cycles):
    """The gates of row min(rows / 2, cycles / 2): deep enough to check that rows
    pass levels on one per cycle, shallow enough that the source's toggling has
    reached it (on 100k gates the last rows still show only the start state after
    1,000 cycles)."""
    r = min(((n + ROW - 1) // ROW) // 2, cycles // 2)
    return list(range(r * ROW, min(n, (r + 1) * ROW)))


def probed(n, cycles):
    """The gates whose levels every program reports, in this order."""
    return middle_row(n, cycles) + last_gates(n)


# ---------------------------------------------------------------- reference model

def reference_levels(n, cycles):
    """Levels of probed(n, cycles) after `cycles` unit-delay cycles, one row of 64 gates
    per Python integer (bit c = column c)."""
    rows = (n + ROW - 1) // ROW
    full = (1 << ROW) - 1
    xor_m, not_m, and_m = [0] * rows, [0] * rows, [0] * rows
    for i in range(n):
        r, c = divmod(i, ROW)
        m = {"XOR": xor_m, "NOT": not_m, "AND": and_m}[kind_of(i)]
        m[r] |= 1 << c
    level = [0] * rows
    src = 0
    for _ in range(cycles):
        # Last row first: row r reads row r - 1 as it was before this cycle.
        for r in range(rows - 1, 0, -1):
            a = level[r - 1]
            b = (a >> 1) | ((a & 1) << (ROW - 1))  # bit c holds column c + 1, wrapping
            level[r] = (xor_m[r] & (a ^ b)) | (not_m[r] & ~a) | (and_m[r] & a & b)
        a = full if src else 0  # row 0 reads the source on both inputs
        level[0] = (xor_m[0] & (a ^ a)) | (not_m[0] & ~a) | (and_m[0] & a)
        src ^= 1
    return "".join(str((level[i // ROW] >> (i % ROW)) & 1) for i in probed(n, cycles))


# ---------------------------------------------------------------- Verilog

def verilog_module(n, cycles):
    """One reg per gate output, all updated on the rising edge. Output m holds the
    middle row, q the last gates (bit j = the j-th gate of the group). Since gate
    (r, c) feeds (r + 1, c) through its A input and the last 64 gates cover every
    column, every gate reaches q and nothing can be optimised away."""
    m, q = middle_row(n, cycles), last_gates(n)
    sig = lambda k: "src" if k < 0 else "g%d" % k
    out = ["module layered(input clk, output [%d:0] m, output [%d:0] q);" % (len(m) - 1, len(q) - 1),
           "  reg src = 1'b0;"]
    out += ["  reg g%d = 1'b0;" % i for i in range(n)]
    out += ["  assign m = {%s};" % ", ".join(sig(i) for i in reversed(m)),
            "  assign q = {%s};" % ", ".join(sig(i) for i in reversed(q)),
            "  always @(posedge clk) begin", "    src <= ~src;"]
    for i in range(n):
        a, b = inputs_of(i)
        k = kind_of(i)
        expr = {"XOR": "%s ^ %s" % (sig(a), sig(b)), "AND": "%s & %s" % (sig(a), sig(b)), "NOT": "~%s" % sig(a)}[k]
        out.append("    g%d <= %s;" % (i, expr))
    out += ["  end", "endmodule"]
    return "\n".join(out) + "\n"


ICARUS_TESTBENCH = """module tb;
  reg clk = 0;
  wire [M:0] m;
  wire [Q:0] q;
  integer cycles;
  layered dut(.clk(clk), .m(m), .q(q));
  initial begin
    if (!$value$plusargs("cycles=%d", cycles)) cycles = 1;
    repeat (cycles) begin #1 clk = 1; #1 clk = 0; end
    $display("levels %b %b", m, q);
    $finish;
  end
endmodule
"""

VERILATOR_MAIN = r"""
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "Vlayered.h"
#include "verilated.h"
// Bits of one group, most significant first, as Verilog's %b prints them.
static void Bits(unsigned long long v, int width) {
  for (int j = width - 1; j >= 0; --j) std::putchar(((v >> j) & 1) ? '1' : '0');
}
int main(int argc, char** argv) {
  const long cycles = argc > 1 ? std::atol(argv[1]) : 1;
  Vlayered top;
  top.clk = 0;
  top.eval();
  const auto t0 = std::chrono::steady_clock::now();
  for (long c = 0; c < cycles; ++c) { top.clk = 1; top.eval(); top.clk = 0; top.eval(); }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("run %.9f\nlevels ", s);
  Bits(top.m, M_BITS);
  std::putchar(' ');
  Bits(top.q, Q_BITS);
  std::putchar('\n');
  return 0;
}
"""


# ---------------------------------------------------------------- our project file

def tronivex_project(n):
    """The text ProjectText(LayeredProject(n)) writes: component 0 the source (a NOT
    reading its own output), gate i component i + 1; positions are whole numbers,
    which the project writer prints as plain integers."""
    comps = [("NOT", -8, 0)]
    wires = [("0", "Y", "0", "A")]
    for i in range(n):
        a, b = inputs_of(i)
        k = kind_of(i)
        comps.append((k, 6 * (i % ROW), -5 * (i // ROW)))
        wires.append((str(a + 1), "Y", str(i + 1), "A"))
        if k != "NOT":
            wires.append((str(b + 1), "Y", str(i + 1), "B"))
    lines = ["<TRONIVEX>", "<PROJECTNAME>", "Layered%d" % n, "</PROJECTNAME>",
             "<COMPONENTCOUNT>", str(len(comps)), "</COMPONENTCOUNT>", "<NODECOUNT>", str(len(wires)), "</NODECOUNT>",
             "<CAMERA>", "<POSX>", "0", "</POSX>", "<POSY>", "0", "</POSY>", "<POSZ>", "0", "</POSZ>",
             "<orthographicSize>", "15", "</orthographicSize>", "</CAMERA>"]
    for j, (t, x, y) in enumerate(comps):
        lines += ["<COMPONENT%d>" % j, "<TYPE>", t, "</TYPE>", "<POSX>", str(x), "</POSX>", "<POSY>", str(y),
                  "</POSY>", "<POSZ>", "0", "</POSZ>", "</COMPONENT%d>" % j]
    lines += ["<NODE>", "<NODECOUNT>", str(len(wires)), "</NODECOUNT>"]
    for j, (f, fc, t, tc) in enumerate(wires):
        lines += ["<FROM%d>" % j, f, "</FROM%d>" % j, "<FROMCHILD%d>" % j, fc, "</FROMCHILD%d>" % j,
                  "<TARGET%d>" % j, t, "</TARGET%d>" % j, "<TARGETCHILD%d>" % j, tc, "</TARGETCHILD%d>" % j]
    lines += ["</NODE>", "</TRONIVEX>"]
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- running

def timed(cmd, cwd):
    t0 = time.monotonic()
    r = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)
    took = time.monotonic() - t0
    if r.returncode != 0:
        sys.exit("failed: %s\n%s%s" % (" ".join(cmd), r.stdout[-2000:], r.stderr[-2000:]))
    return took, r.stdout


def ensure(tool, package):
    if shutil.which(tool):
        return
    print("installing %s ..." % package, flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "install", "-y", package], check=True)


def levels_line(stdout):
    """The "levels M Q" line of a Verilog model: the groups printed most significant
    (last gate) first, returned in probed() order."""
    for line in stdout.splitlines():
        if line.startswith("levels "):
            return "".join(group[::-1] for group in line.split()[1:])
    sys.exit("no levels in output:\n" + stdout[-2000:])


class Result:
    def __init__(self, name, build, load, per_cycle, file_to_1000, measured, levels, timed_ok=True):
        self.timed_ok = timed_ok  # the runs were long enough for their difference to mean something
        self.name, self.build, self.load, self.per_cycle = name, build, load, per_cycle
        self.file_to_1000, self.measured, self.levels = file_to_1000, measured, levels


def from_two_runs(name, build, short, lng, cycles_short, cycles_long, levels):
    """Per cycle from the difference of two runs, so start-up, load and exit cancel;
    load is what the short run took beyond its cycles."""
    per_cycle = max(lng - short, 1e-12) / (cycles_long - cycles_short)
    load = max(short - per_cycle * cycles_short, 0.0)
    built = build or 0.0
    ok = lng - short > 0.1 * lng
    if cycles_long == 1000:
        return Result(name, build, load, per_cycle, built + lng, True, levels, ok)
    return Result(name, build, load, per_cycle, built + load + 1000 * per_cycle, False, levels, ok)


def run_icarus(n, work, cycles):
    ensure("iverilog", "iverilog")
    with open(os.path.join(work, "layered.v"), "w") as f:
        tb = ICARUS_TESTBENCH.replace("M:", "%d:" % (len(middle_row(n, cycles)) - 1))
        f.write(verilog_module(n, cycles) + tb.replace("Q:", "%d:" % (len(last_gates(n)) - 1)))
    build, _ = timed(["iverilog", "-o", "model.vvp", "-s", "tb", "layered.v"], work)
    short, _ = timed(["vvp", "-n", "model.vvp", "+cycles=1"], work)
    lng, out = timed(["vvp", "-n", "model.vvp", "+cycles=%d" % cycles], work)
    return from_two_runs("Icarus Verilog (vvp)", build, short, lng, 1, cycles, levels_line(out))


def run_verilator(n, work, cycles):
    ensure("verilator", "verilator")
    vdir = os.path.join(work, "verilator")
    os.makedirs(vdir, exist_ok=True)
    with open(os.path.join(vdir, "layered.v"), "w") as f:
        f.write(verilog_module(n, cycles))
    with open(os.path.join(vdir, "main.cpp"), "w") as f:
        main_cpp = VERILATOR_MAIN.replace("M_BITS", str(len(middle_row(n, cycles))))
        f.write(main_cpp.replace("Q_BITS", str(len(last_gates(n)))))
    t0 = time.monotonic()
    timed(["verilator", "--cc", "--exe", "-O3", "--x-assign", "fast", "--x-initial", "fast", "-Wno-fatal",
           "--top-module", "layered", "layered.v", "main.cpp"], vdir)
    timed(["make", "-j", "-C", "obj_dir", "-f", "Vlayered.mk", "Vlayered"], vdir)
    build = time.monotonic() - t0
    exe = os.path.join(vdir, "obj_dir", "Vlayered")
    wall, out = timed([exe, str(cycles)], vdir)
    run = float(out.split()[1])
    levels = levels_line(out)
    # 1,000 cycles is milliseconds here: the rate comes from a run of about a second,
    # timed inside the program.
    rate_cycles = max(cycles, min(100_000_000, int(cycles / max(run, 1e-6))))
    _, rate_out = timed([exe, str(rate_cycles)], vdir)
    per_cycle = float(rate_out.split()[1]) / rate_cycles
    load = max(wall - run, 0.0)
    if cycles == 1000:
        return Result("Verilator", build, load, per_cycle, build + wall, True, levels)
    return Result("Verilator", build, load, per_cycle, build + load + 1000 * per_cycle, False, levels)


def run_tronivex(n, work, cycles, sim):
    path = os.path.join(work, "layered.tronivexprj")
    with open(path, "w") as f:
        f.write(tronivex_project(n))
    data = os.path.join(work, "data")
    probes = []
    for i in probed(n, cycles):
        probes += ["--probe", "%d/Y" % (i + 1)]
    base = [sim, path, "--data-dir", data]
    short, _ = timed(base + ["--frames", "1"], work)
    lng, out = timed(base + ["--frames", str(cycles)] + probes, work)
    got = {}
    for line in out.splitlines():
        if "=" in line:
            k, v = line.split("=", 1)
            got[k] = v.strip()
    levels = "".join(got.get("%d/Y" % (i + 1), "x") for i in probed(n, cycles))
    result = from_two_runs("tronivex-sim", None, short, lng, 1, cycles, levels)
    if not result.timed_ok:
        # The cycles vanish under the load (a quiet machine, a fast engine): time the
        # rate on longer runs, four times longer each, until the cycles take about a
        # second beyond the load; the file-to-cycles figure stays the one measured above.
        rate_cycles = 10 * cycles
        while True:
            rate, _ = timed(base + ["--frames", str(rate_cycles)], work)
            if rate - short > max(1.0, short) or rate_cycles >= 10_000_000:
                break
            rate_cycles *= 4
        result.per_cycle = max(rate - short, 1e-12) / (rate_cycles - 1)
        result.timed_ok = rate - short > 0.1 * rate
        result.load = max(short - result.per_cycle, 0.0)
        if not result.measured:
            result.file_to_1000 = result.load + 1000 * result.per_cycle
    return result


def print_table(n, cycles, results):
    print("\nN = %d gates, rows of %d; one run each" % (n, ROW))
    print("| program | build | load | cycles/s | ns per gate-eval | file -> 1,000 cycles |")
    print("| --- | --- | --- | --- | --- | --- |")
    for r in results:
        if not r.timed_ok:
            print("| %s | runs too short to time: raise --cycles | | | | |" % r.name)
            continue
        build = "none" if r.build is None else "%.2f s" % r.build
        print("| %s | %s | %.2f s | %s | %s | %.2f s%s |"
              % (r.name, build, r.load, "{:,.0f}".format(1 / r.per_cycle), "{:,.2f}".format(r.per_cycle * 1e9 / n),
                 r.file_to_1000, "" if r.measured else " (est.)"))
    print("build: to an executable model (none for tronivex-sim, which reads the project file);"
          " load: process start, reading the model or project, exit")
    print("file -> 1,000 cycles: build plus one run of 1,000 cycles%s"
          % ("" if cycles == 1000 else ", estimated from the rate (long run was %d cycles)" % cycles), flush=True)


def print_agreement(n, cycles, results):
    expected = reference_levels(n, cycles)
    m, q = middle_row(n, cycles), last_gates(n)
    print("\nlevels after %d cycles of row %d (gates %d..%d), then of gates %d..%d, lowest gate first:"
          % (cycles, m[0] // ROW, m[0], m[-1], q[0], q[-1]))
    split = lambda levels: levels[:len(m)] + " " + levels[len(m):]
    print("  %-22s %s" % ("reference model", split(expected)))
    for r in results:
        print("  %-22s %s  %s" % (r.name, split(r.levels), "same" if r.levels == expected else "DIFFERENT"))
    agree = all(r.levels == expected for r in results)
    print("agreement: %s" % ("all programs agree" if agree else "programs DISAGREE"), flush=True)
    return agree


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--gates", type=int, default=10000)
    p.add_argument("--sim", default="build-perf/tronivex-sim")
    p.add_argument("--cycles", type=int, default=1000, help="cycles of the long run (default 1000)")
    p.add_argument("--skip", default="", help="comma list of programs to skip: icarus,verilator,tronivex")
    p.add_argument("--keep", action="store_true", help="keep the work directory")
    a = p.parse_args()
    n, cycles, skip = a.gates, a.cycles, set(filter(None, a.skip.split(",")))
    if n < 1 or cycles < 2:
        sys.exit("--gates must be at least 1 and --cycles at least 2")
    sim = os.path.abspath(a.sim)
    if "tronivex" not in skip and not os.access(sim, os.X_OK):
        sys.exit("no tronivex-sim at %s (build it, or --skip tronivex)" % sim)
    work = tempfile.mkdtemp(prefix="tronivex-peers-")
    print("circuit: %d gates, %d cycles, work dir %s" % (n, cycles, work), flush=True)
    results = []
    try:
        for name, run in (("icarus", lambda: run_icarus(n, work, cycles)),
                          ("verilator", lambda: run_verilator(n, work, cycles)),
                          ("tronivex", lambda: run_tronivex(n, work, cycles, sim))):
            if name in skip:
                continue
            r = run()
            print("  %-22s done: %.2e s per cycle" % (r.name, r.per_cycle), flush=True)
            results.append(r)
        print_table(n, cycles, results)
        agree = print_agreement(n, cycles, results)
    finally:
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)
    sys.exit(0 if agree else 1)


if __name__ == "__main__":
    main()

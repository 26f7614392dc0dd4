#!/usr/bin/env python3
"""Runs the layered circuit of bench/layered_circuit.h on Icarus Verilog, Verilator
and tronivex-sim at the same N and prints, for each: build (or load) time, cycles
per second, ns per gate evaluation and the time from the circuit file to 1,000
cycles. Run by hand (the Verilator build takes minutes at 100k):

    bench/peers/run_peers.py --sim build-perf/tronivex-sim --gates 10000

Installs the Debian packages iverilog and verilator with apt-get when missing.
The circuit: N gates in rows of 64; gate (r, c) reads the previous row's outputs
at c and c + 1 (wrapping), row 0 reads a source that toggles every cycle; kinds
XOR, XOR, NOT, AND repeating, shifted by one per row; every output a register
updated on the clock (unit delay), everything starting at 0. Keep KindOf/InputA/
InputB in step with bench/layered_circuit.h."""
import argparse, os, shutil, subprocess, sys, tempfile, time

ROW = 64


def kind_of(i):
    return ("XOR", "XOR", "NOT", "AND")[(i + i // ROW) % 4]


def inputs_of(i):
    if i < ROW:
        return -1, -1
    r, c = divmod(i, ROW)
    return (r - 1) * ROW + c, (r - 1) * ROW + (c + 1) % ROW


def verilog(n, cycles, with_testbench):
    sig = lambda k: "src" if k < 0 else "g[%d]" % k
    out = ["module layered(input clk, output [%d:0] q);" % (n - 1),
           "  reg src = 1'b0;", "  reg [%d:0] g = %d'b0;" % (n - 1, n), "  assign q = g;",
           "  always @(posedge clk) begin", "    src <= ~src;"]
    for i in range(n):
        a, b = inputs_of(i)
        k = kind_of(i)
        expr = {"XOR": "%s ^ %s" % (sig(a), sig(b)), "AND": "%s & %s" % (sig(a), sig(b)), "NOT": "~%s" % sig(a)}[k]
        out.append("    g[%d] <= %s;" % (i, expr))
    out += ["  end", "endmodule"]
    if with_testbench:
        out += ["module tb;", "  reg clk = 0;", "  wire [%d:0] q;" % (n - 1), "  layered dut(.clk(clk), .q(q));",
                "  integer k, ones;",
                "  initial begin",
                "    repeat (%d) begin #1 clk = 1; #1 clk = 0; end" % cycles,
                "    ones = 0; for (k = 0; k < %d; k = k + 1) ones = ones + q[k];" % n,
                '    $display("ones %0d", ones);', "    $finish;", "  end", "endmodule"]
    return "\n".join(out) + "\n"


VERILATOR_MAIN = r"""
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "Vlayered.h"
#include "verilated.h"
int main(int argc, char** argv) {
  long cycles = std::atol(argv[1]);
  Vlayered top;
  top.clk = 0;
  top.eval();
  auto t0 = std::chrono::steady_clock::now();
  for (long c = 0; c < cycles; ++c) { top.clk = 1; top.eval(); top.clk = 0; top.eval(); }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("run %.6f\n", s);
  return 0;
}
"""


def tronivex_project(n):
    lines = ["<TRONIVEX>", "<PROJECTNAME>", "Layered%d" % n, "</PROJECTNAME>",
             "<COMPONENTCOUNT>", str(n + 1), "</COMPONENTCOUNT>"]
    wires = [("0", "Y", "0", "A")]
    comps = [("NOT", -8, 0)]
    for i in range(n):
        a, b = inputs_of(i)
        k = kind_of(i)
        comps.append((k, 6 * (i % ROW), -5 * (i // ROW)))
        wires.append((str(a + 1), "Y", str(i + 1), "A"))
        if k != "NOT":
            wires.append((str(b + 1), "Y", str(i + 1), "B"))
    lines += ["<NODECOUNT>", str(len(wires)), "</NODECOUNT>", "<CAMERA>", "<POSX>", "0", "</POSX>", "<POSY>", "0",
              "</POSY>", "<POSZ>", "-10", "</POSZ>", "<orthographicSize>", "15", "</orthographicSize>", "</CAMERA>"]
    for j, (t, x, y) in enumerate(comps):
        lines += ["<COMPONENT%d>" % j, "<TYPE>", t, "</TYPE>", "<POSX>", str(x), "</POSX>", "<POSY>", str(y),
                  "</POSY>", "<POSZ>", "0", "</POSZ>", "</COMPONENT%d>" % j]
    lines += ["<NODE>", "<NODECOUNT>", str(len(wires)), "</NODECOUNT>"]
    for j, (f, fc, t, tc) in enumerate(wires):
        lines += ["<FROM%d>" % j, f, "</FROM%d>" % j, "<FROMCHILD%d>" % j, fc, "</FROMCHILD%d>" % j,
                  "<TARGET%d>" % j, t, "</TARGET%d>" % j, "<TARGETCHILD%d>" % j, tc, "</TARGETCHILD%d>" % j]
    lines += ["</NODE>", "</TRONIVEX>"]
    return "\n".join(lines) + "\n"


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


def report(name, n, build, run_short, run_long, cycles_short, cycles_long):
    # Cycles per second from the difference of two runs: start-up and load cancel.
    per_cycle = max(run_long - run_short, 1e-9) / (cycles_long - cycles_short)
    file_to_1000 = build + run_short + per_cycle * (1000 - cycles_short)
    print("%-12s N=%-8d build %9.2f s  %12.0f cycles/s  %9.2f ns/gate-eval  file->1000 cycles %8.2f s"
          % (name, n, build, 1 / per_cycle, per_cycle * 1e9 / n, file_to_1000), flush=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--gates", type=int, default=10000)
    p.add_argument("--sim", default="build-perf/tronivex-sim")
    p.add_argument("--cycles", type=int, default=1000, help="cycles of the long run")
    p.add_argument("--skip", default="", help="comma list of peers to skip: icarus,verilator,tronivex")
    a = p.parse_args()
    n, long_cycles, skip = a.gates, a.cycles, set(filter(None, a.skip.split(",")))
    work = tempfile.mkdtemp(prefix="tronivex-peers-")
    print("circuit: %d gates, work dir %s" % (n, work), flush=True)

    if "icarus" not in skip:
        ensure("iverilog", "iverilog")
        for cyc in (1, long_cycles):
            open(os.path.join(work, "tb%d.v" % cyc), "w").write(verilog(n, cyc, True))
        build, _ = timed(["iverilog", "-o", "model1.vvp", "-s", "tb", "tb1.v"], work)
        timed(["iverilog", "-o", "model.vvp", "-s", "tb", "tb%d.v" % long_cycles], work)
        short, _ = timed(["vvp", "-n", "model1.vvp"], work)
        lng, _ = timed(["vvp", "-n", "model.vvp"], work)
        report("icarus", n, build, short, lng, 1, long_cycles)

    if "verilator" not in skip:
        ensure("verilator", "verilator")
        vdir = os.path.join(work, "vl")
        os.makedirs(vdir, exist_ok=True)
        open(os.path.join(vdir, "layered.v"), "w").write(verilog(n, 0, False))
        open(os.path.join(vdir, "main.cpp"), "w").write(VERILATOR_MAIN)
        t0 = time.monotonic()
        timed(["verilator", "--cc", "--exe", "-O3", "--x-assign", "fast", "--x-initial", "fast", "-Wno-fatal",
               "--top-module", "layered", "layered.v", "main.cpp"], vdir)
        timed(["make", "-j", "-C", "obj_dir", "-f", "Vlayered.mk", "Vlayered"], vdir)
        build = time.monotonic() - t0
        exe = os.path.join(vdir, "obj_dir", "Vlayered")
        _, out_short = timed([exe, "1"], vdir)
        _, out_long = timed([exe, str(long_cycles)], vdir)
        rs, rl = float(out_short.split()[1]), float(out_long.split()[1])
        report("verilator", n, build, rs, rl, 1, long_cycles)

    if "tronivex" not in skip:
        path = os.path.join(work, "layered.tronivexprj")
        open(path, "w").write(tronivex_project(n))
        data = os.path.join(work, "data")
        # Load time: the run with no frames is file to running circuit (and exit).
        build, _ = timed([a.sim, path, "--frames", "0", "--data-dir", data], work)
        short, _ = timed([a.sim, path, "--frames", "1", "--data-dir", data], work)
        lng, _ = timed([a.sim, path, "--frames", str(long_cycles), "--data-dir", data], work)
        report("tronivex", n, build, short - build, lng - build, 1, long_cycles)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Compares two WAV files of the game's mixer (16-bit PCM, as --audio-out writes them): the same format
and length, and the samples alike within a tolerance. The browser build's maths library rounds a very
few results differently from the desktop's, which moves a sample across a quantisation step now and then.

usage: compare_wav.py A.wav B.wav [--max-step N] [--max-share S]
  --max-step N   largest difference of one sample, in steps of 1/32768 (default 1)
  --max-share S  largest share of samples that may differ at all (default 0.00001)
Prints what it found; exits 1 when the files differ by more, 2 when one cannot be read."""
import argparse
import array
import sys
import wave


def samples(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: {8 * w.getsampwidth()}-bit samples, not 16-bit")
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            data.byteswap()
        return (w.getnchannels(), w.getframerate()), data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("a")
    parser.add_argument("b")
    parser.add_argument("--max-step", type=int, default=1)
    parser.add_argument("--max-share", type=float, default=0.00001)
    args = parser.parse_args()
    try:
        format_a, a = samples(args.a)
        format_b, b = samples(args.b)
    except (OSError, EOFError, ValueError, wave.Error) as e:
        print(f"compare_wav: {e}")
        return 2
    if format_a != format_b or len(a) != len(b):
        print(f"compare_wav: {args.a} holds {len(a)} samples of {format_a} (channels, Hz), "
              f"{args.b} {len(b)} of {format_b}")
        return 1
    differing = 0
    largest = 0
    for x, y in zip(a, b):
        if x != y:
            differing += 1
            largest = max(largest, abs(x - y))
    share = differing / max(1, len(a))
    print(f"compare_wav: {len(a)} samples, {differing} differ (share {share:.2g}), by at most {largest} "
          f"(allowed: {args.max_share:g} of them, by {args.max_step})")
    return 0 if largest <= args.max_step and share <= args.max_share else 1


if __name__ == "__main__":
    sys.exit(main())

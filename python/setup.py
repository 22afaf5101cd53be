"""The compiled layer of the tolvane package, built from the library's own
sources in ../src with the flags of the library's release build (-O3
-ffp-contract=off).

The exact predicates' two-product assumes that no multiplication and
addition are fused, which GCC does by default where FMA is baseline, so every
source is compiled with -ffp-contract=off; -ffast-math and -march=native
would change results and are refused.
"""
import concurrent.futures
import os
import pathlib
import re
import shlex
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

here = pathlib.Path(__file__).resolve().parent
root = here.parent

forbidden_flags = ("-ffast-math", "-march=native", "-Ofast", "-funsafe-math-optimizations")


def description_version():
    text = (root / "DESCRIPTION").read_text(encoding="utf-8")
    return re.search(r"^Version:\s*(\S+)", text, re.MULTILINE).group(1)


def library_sources(listing):
    """The sources of a library's one list (src/<listing>, a path below src/
    a line, as CMake and the R package read it), relative to here."""
    lines = (root / "src" / listing).read_text(encoding="utf-8").splitlines()
    return [os.path.relpath(root / "src" / line.strip(), here) for line in lines if line.strip()]


def refuse_forbidden_flags():
    given = " ".join(filter(None, (sysconfig.get_config_var("CFLAGS"),
                                   os.environ.get("CFLAGS"), os.environ.get("CXXFLAGS"),
                                   os.environ.get("CPPFLAGS"))))
    bad = [flag for flag in shlex.split(given) if flag in forbidden_flags]
    if bad:
        raise RuntimeError("tolvane's results are fixed bit for bit and cannot be built with "
                           + " ".join(bad))


class ParallelBuildExt(build_ext):
    """Compiles the extension's sources side by side, on at most eight cores
    (setuptools alone compiles one extension's sources one after another)."""

    def build_extension(self, ext):
        compiler = self.compiler
        serial = compiler.compile
        workers = min(8, os.cpu_count() or 1)

        def compile_in_parallel(sources, output_dir=None, macros=None, include_dirs=None,
                                debug=0, extra_preargs=None, extra_postargs=None, depends=None):
            macros, objects, extra_postargs, pp_opts, build = compiler._setup_compile(
                output_dir, macros, include_dirs, sources, depends, extra_postargs)
            cc_args = compiler._get_cc_args(pp_opts, debug, extra_preargs)

            def one(obj):
                source, suffix = build[obj]
                compiler._compile(obj, source, suffix, cc_args, extra_postargs, pp_opts)

            with concurrent.futures.ThreadPoolExecutor(workers) as pool:
                list(pool.map(one, objects))
            return objects

        compiler.compile = compile_in_parallel
        try:
            super().build_extension(ext)
        finally:
            compiler.compile = serial


refuse_forbidden_flags()
binding = ["src/module.cpp", "src/exact_calls.cpp", "src/critical_calls.cpp"]
native = Extension(
    "tolvane._native",
    sources=binding + library_sources("tolvane_sources.txt")
    + library_sources("tolvane_exact_sources.txt"),
    include_dirs=[str(root / "include"), str(root / "src"), str(root / "src" / "exact")],
    extra_compile_args=["-std=c++17", "-O3", "-ffp-contract=off", "-fvisibility=hidden",
                        "-fvisibility-inlines-hidden"],
    depends=[str(path) for path in (root / "src").rglob("*.h")] + [
        str(path) for path in (here / "src").glob("*.h")],
    language="c++",
)
setup(version=description_version(), ext_modules=[native],
      cmdclass={"build_ext": ParallelBuildExt})

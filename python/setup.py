"""The compiled layer of the tolvane package, built from the library's own
sources with the flags of the library's release build (-O3
-ffp-contract=off): from the repository around python/ in a clone, from
library/ in the sdist. The sdist command copies them there at build time
(DESCRIPTION, which holds the version, the headers, the two source lists and
their sources), so that the sdist builds alone and the repository keeps one
copy.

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
from setuptools.command.sdist import sdist

here = pathlib.Path(__file__).resolve().parent
bundled = here / "library"
root = bundled if (bundled / "DESCRIPTION").exists() else here.parent
library_lists = ("tolvane_sources.txt", "tolvane_exact_sources.txt")

forbidden_flags = ("-ffast-math", "-march=native", "-Ofast", "-funsafe-math-optimizations")


def description_version():
    text = (root / "DESCRIPTION").read_text(encoding="utf-8")
    return re.search(r"^Version:\s*(\S+)", text, re.MULTILINE).group(1)


def listed_sources(listing):
    """The sources of a library's one list (src/<listing>, a path below src/
    a line, as CMake and the R package read it), relative to root."""
    lines = (root / "src" / listing).read_text(encoding="utf-8").splitlines()
    return [f"src/{line.strip()}" for line in lines if line.strip()]


def library_files():
    """Everything the extension takes from the library, relative to root."""
    names = ["DESCRIPTION", *(f"src/{listing}" for listing in library_lists)]
    for listing in library_lists:
        names += listed_sources(listing)
    for folder in ("include", "src"):
        names += [path.relative_to(root).as_posix() for path in (root / folder).rglob("*.h")]
    return sorted(set(names))


class LibrarySdist(sdist):
    """The sdist, with the library's files under library/ in place of the
    extension's paths out of python/."""

    def make_release_tree(self, base_dir, files):
        super().make_release_tree(base_dir, [name for name in files if not name.startswith("..")])
        for name in library_files():
            target = pathlib.Path(base_dir, "library", name)
            self.mkpath(str(target.parent))
            self.copy_file(str(root / name), str(target))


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
version = description_version()
binding = ["src/module.cpp", "src/exact_calls.cpp", "src/arc_calls.cpp", "src/inference_calls.cpp",
           "src/critical_calls.cpp"]
native = Extension(
    "tolvane._native",
    sources=binding + [os.path.relpath(root / name, here)
                       for listing in library_lists for name in listed_sources(listing)],
    include_dirs=[str(root / "include"), str(root / "src")],
    define_macros=[("TOLVANE_VERSION", version)],
    extra_compile_args=["-std=c++17", "-O3", "-ffp-contract=off", "-fvisibility=hidden",
                        "-fvisibility-inlines-hidden"],
    depends=[str(path) for folder in ("include", "src") for path in (root / folder).rglob("*.h")] + [
        str(path) for path in (here / "src").glob("*.h")],
    language="c++",
)
setup(version=version, ext_modules=[native],
      cmdclass={"build_ext": ParallelBuildExt, "sdist": LibrarySdist})

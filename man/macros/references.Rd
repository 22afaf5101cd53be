\newcommand{\depthreferences}{\references{
  Zuo, Y. and Serfling, R. (2000). General notions of statistical depth
  function. \emph{The Annals of Statistics}, \bold{28}(2), 461--482.

  Zuo, Y. (2003). Projection-based depth functions and associated medians.
  \emph{The Annals of Statistics}, \bold{31}(5), 1460--1490.

  Stahel, W. A. (1981). \emph{Robuste Schätzungen: infinitesimale
  Optimalität und Schätzungen von Kovarianzmatrizen}. PhD thesis, ETH
  Zürich. Donoho, D. L. (1982). \emph{Breakdown properties of multivariate
  location estimators}. Qualifying paper, Harvard University. (The
  Stahel--Donoho outlyingness.)
}}

test_that("a fitted object read back from disk rates points the same", {
  fit <- tolvane(awkward_sample)
  file <- tempfile(fileext = ".rds")
  on.exit(unlink(file))
  saveRDS(fit, file)
  back <- readRDS(file)
  expect_identical(back, fit)
  points <- rbind(c(0, 0), c(-5, 2), c(3, 3))
  expect_identical(predict(back, points), predict(fit, points))
  expect_identical(fitted(back), fitted(fit))
})

test_that("a fit saved before there was a choice of directions rates over the critical ones", {
  fit <- tolvane(awkward_sample, directions = "critical")
  saved <- fit
  saved$directions <- NULL
  points <- rbind(c(0, 0), c(-5, 2))
  expect_identical(predict(saved, points), predict(fit, points))
  expect_output(print(saved), "critical directions: the")
})

test_that("an exact fit saved before fits kept their frame rates the same; an altered frame is refused", {
  fit <- tolvane(faithful[1:40, ])
  points <- rbind(c(3, 70), c(1.5, 40), c(6, 100))
  saved <- fit
  saved$frame <- NULL
  saved$cache <- NULL
  expect_identical(predict(saved, points), predict(fit, points))
  altered <- fit
  altered$frame[5] <- altered$frame[5] * 2
  expect_error(predict(altered, points), "'object' has been altered: its 'frame' is not the frame")
})

test_that("a fit read back is checked again, even where its saved cache agrees with an altered sample", {
  fit <- tolvane(faithful[1:40, ])
  predict(fit, c(3, 70))
  back <- unserialize(serialize(fit, NULL))
  back$sample[1, 1] <- NaN
  back$cache$values$sample <- back$sample
  back$cache$sample <- back$sample
  expect_error(predict(back, c(3, 70)), "'object' has been altered: its 'sample' has NA")
  # in this session, a copy altered after its check is checked again
  copy <- fit
  copy$outlyingness[2] <- -1
  expect_error(predict(copy, c(3, 70)), "'object' has been altered: its 'outlyingness'")
  expect_identical(predict(fit, c(3, 70)), predict(tolvane(faithful[1:40, ]), c(3, 70)))
})

object Progress: TForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsDialog
  Caption = '$TITLE$ Setup'
  ClientHeight = 200
  ClientWidth = 420
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Heading: TLabel
    Left = 16
    Top = 16
    Width = 380
    Height = 13
    Caption = '$HEADING$'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Status: TStaticText
    Left = 16
    Top = 48
    Width = 380
    Height = 17
    AutoSize = False
    Tag = 1
  end
  object Bar: TProgressBar
    Left = 16
    Top = 72
    Width = 388
    Height = 17
    Tag = 1
  end
  object ButtonLine: TBevel
    Left = 0
    Top = 154
    Width = 420
    Height = 2
    Shape = bsTopLine
  end
  object CancelButton: TButton
    Left = 329
    Top = 166
    Width = 75
    Height = 23
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 0
    Tag = 3
  end
end

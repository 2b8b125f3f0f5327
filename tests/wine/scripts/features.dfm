object Features: TForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsDialog
  Caption = '$TITLE$ Setup'
  ClientHeight = 240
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
    Top = 12
    Width = 380
    Height = 13
    Caption = 'Choose the parts of the driver to install.'
  end
  object Tree: TTreeView
    Left = 16
    Top = 36
    Width = 220
    Height = 150
    TabOrder = 0
    Tag = 1
  end
  object About: TStaticText
    Left = 248
    Top = 36
    Width = 160
    Height = 60
    AutoSize = False
    Tag = 2
  end
  object Next: TButton
    Left = 248
    Top = 200
    Width = 75
    Height = 25
    Caption = '&Next >'
    Default = True
    TabOrder = 1
    Tag = 1
  end
  object Cancel: TButton
    Left = 333
    Top = 200
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 2
    Tag = 3
  end
end
